#pragma once
#include <string>

namespace handset {

// Regenerates the two lesson scripts and the about page from their templates under the
// template lock of the shared folder: the scripts get the chat path lines in place of
// "//quilvaneChatPaths", the about page the about text in place of "quilvaneAboutText".
// Throws quilvane::IoError; the lock is released first. lockPollMs and staleAfterMs are the
// lock's pause between tests and its stale age. When another program keeps the lock for
// lockWaitMs, nothing is written and the lessons stay as they are: the returned text tells the
// pupil why. Empty when the files were renewed.
std::string RegenerateLessonFiles(const std::string& workFolder, int lockPollMs = 200, int staleAfterMs = 5000,
                                  int lockWaitMs = 10000);

}  // namespace handset
