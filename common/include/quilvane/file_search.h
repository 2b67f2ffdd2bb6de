#pragma once
#include <string>
#include <vector>

namespace quilvane {

// Names (not paths) of the regular files in folder whose names match a DOS-style
// wildcard pattern ("*" and "?", case-insensitive, "*.*" matches every name), in name order.
// A missing folder gives no names.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern);

// Deletes a regular file (never a folder); false when it could not be deleted.
bool DeleteFile(const std::string& path);

}  // namespace quilvane
