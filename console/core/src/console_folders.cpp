#include "console/console_folders.h"

#include <optional>
#include <string_view>

#include "quilvane/data_layout.h"
#include "quilvane/errors.h"
#include "quilvane/start_checks.h"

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

void CheckConsoleFolder(const std::string& workFolder) {
    constexpr std::string_view kConsoleFolder = "/data/admin";
    std::string problem;
    if (!workFolder.ends_with(kConsoleFolder)) {
        problem = "このフォルダの名前が data/admin ではありません";
    } else {
        const ConsoleFolders folders = DeriveConsoleFolders(workFolder);
        const std::string pages = folders.pages.Relative();
        const std::string_view needed[] = {pages, quilvane::layout::kLessonContents};
        if (const std::optional<std::string> missing = quilvane::FirstMissingFolder(folders.data, needed))
            problem = "見つからないもの: data/" + *missing;
    }
    if (problem.empty()) return;
    throw quilvane::StartRefused("このフォルダは教室の data/admin ではありません: " + workFolder + "\n" +
                                 "必要なもの: data/admin の中の data/ と、data/ の中の " +
                                 std::string(quilvane::layout::kLessonContents) + "\n" + problem);
}

}  // namespace console
