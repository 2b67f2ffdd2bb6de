#pragma once
#include <string>
#include <string_view>

namespace quilvane {

// Joins with "/"; accepts "\" in stored relative paths as a separator too.
std::string JoinPath(std::string_view folder, std::string_view relative);
std::string ToSlashes(std::string_view path);
std::string CurrentFolder();  // the process's working folder, without a trailing "/"
// "file://" + percent-encoded path, for links written into generated pages.
std::string FileUrl(std::string_view path);
// A file URL turned back into a path (percent-decoded); other text unchanged.
std::string PathFromFileUrl(std::string_view url);

// The one rule for a file name taken from outside text (a mail address, a profile id, a photo
// name): a name that stays one file of the folder it is joined to, in a path and in a URL. Not
// empty, not "." or "..", and none of these characters:
//   "/" and "\"   separators, on either system;
//   ":"           a drive letter or a URL scheme;
//   "%"           a URL decodes it into any of the others;
//   0x00-0x1F     control characters, NUL among them, which cut or break a line or a path.
// Every name the system makes itself passes: computer names (and so mail addresses), profile
// ids (time digits + computer name), photo names.
bool IsPlainFileName(std::string_view name);
// Whether the character may stand in such a name.
bool IsNameCharacter(char c);

}  // namespace quilvane
