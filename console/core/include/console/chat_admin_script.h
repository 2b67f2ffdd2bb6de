#pragma once
#include <string>

#include "quilvane/data_folder.h"

namespace console {

// The comment line of the admin chat template where the chat files' paths belong.
inline constexpr const char* kAdminScriptPathsMarker = "//quilvaneAdminChatPaths";

// Regenerates kyouzai/contents/gurucha/kanri_gurucha.js of the data folder from
// kanri_gurucha0.js: the template's lines each after CR LF, every marker replaced by the chat
// path lines of root (the folder that holds the data folder), written as one line write. A
// missing template throws quilvane::IoError.
void RegenerateChatAdminScript(const quilvane::DataFolder& data, const std::string& root);

// The script it writes (in place).
quilvane::DataPath ChatAdminScript(const quilvane::DataFolder& data);

}  // namespace console
