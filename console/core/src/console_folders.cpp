#include "console/console_folders.h"

#include "quilvane/data_layout.h"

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
    folders.data = quilvane::DataFolder(parent);
    // The working folder is one of the data folder's own: its templates are reached through
    // the data folder like every other file.
    folders.pages = folders.data.At(workFolder.substr(workFolder.find_last_of('/') + 1)) /
                    quilvane::layout::kConsolePagesBelowConsole;
    const std::string root = parent == "/" ? "/" : Parent(parent);
    folders.chatRoot = root == "/" ? "" : root;
    return folders;
}

}  // namespace console
