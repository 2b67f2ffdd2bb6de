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

// A name that stays one file of the folder it is joined to, in a path or in a URL: not empty,
// not "." or "..", and no "/", "\", ":", "%" (which a URL would decode) or control character.
bool IsPlainFileName(std::string_view name);

}  // namespace quilvane
