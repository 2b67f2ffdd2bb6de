#pragma once
#include <string>
#include <vector>

#include "quilvane/data_folder.h"

namespace handset {

// Regenerates the two lesson scripts and the about page from their templates under the
// template lock of the shared folder: the scripts get the chat path lines in place of
// "//quilvaneChatPaths", the about page the about text in place of "quilvaneAboutText".
// Throws quilvane::IoError; the lock is released first. lockPollMs and staleAfterMs are the
// lock's pause between tests and its stale age.
void RegenerateLessonFiles(const std::string& workFolder, int lockPollMs = 200, int staleAfterMs = 30000);

// The folders the regeneration creates its lock and its outputs in.
std::vector<quilvane::DataPath> LessonFileFolders(const std::string& workFolder);

}  // namespace handset
