#pragma once
#include <string>
#include <vector>

namespace quilvane {

// Names (not paths) of the regular files in folder whose names match a DOS-style
// wildcard pattern ("*" and "?", case-insensitive, "*.*" matches every name), in name order.
// A missing folder gives no names.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern);

// Deletes one directory entry for the clearing of the history: never a folder, never a file
// without any write permission bit, never a file that another program holds under a lock at
// this moment (tried without waiting). False when the entry stays.
bool DeleteFile(const std::string& path);

}  // namespace quilvane
