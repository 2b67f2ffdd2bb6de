/*
 * Builds every handset path from the work folder and the computer name. Lesson pages are kept as
 * full path strings and files as data-folder paths, and the machine's own files and scratch pages
 * are named after the computer.
 */
#include "handset/handset_paths.h"

namespace handset {

namespace layout = quilvane::layout;

HandsetPaths::HandsetPaths(const std::string& folder, const std::string& name)
    : workFolder(folder), data(folder + "/data/"), computerName(name) {
    const std::string contents = data.Root() + std::string(layout::kLessonContents);
    homePage = contents + "index_s.html";
    startPage = contents + "step0-1c.html";
    settingsPage = contents + "option0-1.html";
    boardStore = data.At(layout::kBoardStore);
    // Before start-up has read the computer name there are no machine files yet.
    if (name.empty()) return;
    // With a non-empty name each machine file is named after it; with an empty name these three
    // fields keep their default value.
    activityLog = data.At(layout::ActivityLog(name));
    sentMailLog = data.At(layout::SentMailLog(name));
    mailboxFile = data.At(layout::Mailbox(name));
}

quilvane::DataPath HandsetPaths::ScratchPage(PageArea area) const {
    return data.At(layout::HandsetScratchPage(area, computerName));
}

quilvane::DataPath HandsetPaths::Data(std::string_view relative) const { return data.At(relative); }

}  // namespace handset
