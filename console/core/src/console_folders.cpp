#include "console/console_folders.h"

namespace console {

namespace {

// The folder that holds path ("/" for a folder directly below the root).
std::string Parent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

ConsoleFolders DeriveConsoleFolders(const std::string& workFolder) {
    ConsoleFolders folders;
    const std::string parent = Parent(workFolder);
    folders.dataDir = parent == "/" ? parent : parent + "/";
    folders.pageDir = workFolder + "/data/";
    const std::string root = parent == "/" ? "/" : Parent(parent);
    folders.chatRoot = root == "/" ? "" : root;
    return folders;
}

}  // namespace console
