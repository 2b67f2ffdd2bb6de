#pragma once
#include <string>

namespace handset {

inline constexpr const char* kScriptPathsMarker = "//quilvaneChatPaths";
inline constexpr const char* kAboutMarker = "quilvaneAboutText";

// The about text written into the about page, one line with "\n" marks.
std::string AboutText();

// Regenerates the two lesson scripts and the about page from their templates under the
// template lock of the shared folder. Throws quilvane::IoError; the lock is released first.
// lockPollMs and staleAfterMs are the lock's pause between tests and its stale age.
void RegenerateLessonFiles(const std::string& workFolder, int lockPollMs = 200, int staleAfterMs = 30000);

}  // namespace handset
