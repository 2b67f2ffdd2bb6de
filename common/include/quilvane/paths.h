#pragma once
#include <optional>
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

// The file that `relative` (from outside text; "\" counts as "/") names inside `folder`, judged
// by the final path: every "." and ".." resolved as a URL resolves them, then every symbolic
// link as the file system follows it. Nothing when that file would not lie strictly inside the
// folder. The result is the folder as given + the normalised rest.
std::optional<std::string> ConfinedPath(std::string_view folder, std::string_view relative);

// A name that stays one file of the folder it is joined to, in a path or in a URL: not empty,
// not "." or "..", and no "/", "\", ":", "%" (which a URL would decode) or control character.
bool IsPlainFileName(std::string_view name);

}  // namespace quilvane
