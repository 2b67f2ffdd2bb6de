#pragma once
#include <string>

namespace console {

// The comment line of the admin chat template where the chat files' paths belong.
inline constexpr const char* kAdminScriptPathsMarker = "//quilvaneAdminChatPaths";

// Regenerates root/data/kyouzai/contents/gurucha/kanri_gurucha.js from kanri_gurucha0.js:
// the template's lines each after CR LF, every marker replaced by the chat path lines of
// root, written as one line write. A missing template throws quilvane::IoError.
void RegenerateChatAdminScript(const std::string& root);

}  // namespace console
