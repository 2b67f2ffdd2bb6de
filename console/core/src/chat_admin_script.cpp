/*
 * Rebuilds the chat lesson's admin script from its template kanri_gurucha0.js, putting the path
 * lines for the given root in place of every marker, and names the file the result goes to.
 */
#include "console/chat_admin_script.h"

#include "quilvane/chat_paths.h"
#include "quilvane/data_layout.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace console {

void RegenerateChatAdminScript(const quilvane::DataFolder& data, const std::string& root) {
    const quilvane::DataPath folder = data.At(quilvane::layout::kChatLesson);
    std::string text;
    quilvane::ForEachLine(folder / "kanri_gurucha0.js", quilvane::FileKind::Text, [&](const std::string& line) {
        // Each line is preceded by CR LF, so the text opens with one.
        text += "\r\n";
        text += line;
    });
    quilvane::ReplaceAll(text, kAdminScriptPathsMarker, quilvane::ChatPathLines(root));
    quilvane::WriteAsOneLine(ChatAdminScript(data), text);
}

quilvane::DataPath ChatAdminScript(const quilvane::DataFolder& data) {
    return data.At(quilvane::layout::kChatLesson) / "kanri_gurucha.js";
}

}  // namespace console
