/*
 * Rebuilds two chat scripts and the about page from their templates while holding the shared
 * template lock. The scripts get the chat path lines in place of their marker and the about page
 * gets the about text. Each output is encoded as CP932 with a closing CR LF and replaces its file
 * in one step.
 */
#include "handset/lesson_files.h"

#include "handset/handset_paths.h"
#include "handset/template_lock.h"
#include "quilvane/chat_paths.h"
#include "quilvane/cp932.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

constexpr const char* kScriptPathsMarker = "//quilvaneChatPaths";
constexpr const char* kAboutMarker = "quilvaneAboutText";

// The template's lines, each after a CR LF.
void AppendLinesAfterBreaks(std::string& text, const quilvane::DataPath& templatePath) {
    // A break comes before each line, so the text starts with one: template lines a and b give
    // "\r\na\r\nb".
    quilvane::ForEachLine(templatePath, quilvane::FileKind::Text, [&text](const std::string& line) {
        text += "\r\n";
        text += line;
    });
}

void WriteOutput(const quilvane::DataPath& path, const std::string& text) {
    // The added CR LF ends the last line, since the lines were joined with breaks only before
    // them.
    quilvane::ReplaceFileAtomically(path, quilvane::ToCp932(text + "\r\n"));
}

// The about text written into the about page, one line with "\n" marks.
std::string AboutText() {
    return "スマートフォンにおける情報モラル指導教材\u3000『クイルベンZER3※』  Version1.00(2014/03/25) "
           "\\n\\n※ 制作：クイルベン教材開発グループ（2013年度）"
           "\\n「中学生のための情報モラル教材の開発と実践」の研究成果物";
}

}  // namespace

std::string RegenerateLessonFiles(const std::string& workFolder, int lockPollMs, int staleAfterMs, int lockWaitMs) {
    // An empty computer name is enough here, because only the data folder is needed.
    const quilvane::DataPath contents = HandsetPaths(workFolder, "").Data(quilvane::layout::kLessonContents);
    const quilvane::DataPath lockFile = contents / "gurucha/EC-flag.txt";
    // The lock lives until the function returns, so every write below happens while it is held,
    // and a throw releases it through the destructor.
    const TemplateLock lock(lockFile, lockPollMs, staleAfterMs, lockWaitMs);
    if (!lock.Held())
        return "グループチャットと「このソフトについて」の教材ファイルを更新できませんでした。" + lockFile.Full() +
               " を別のプログラムが " + std::to_string(lockWaitMs / 1000) +
               " 秒以上使い続けているためです。教材は前のままで続けます。";

    const std::string pathLines = quilvane::ChatPathLines(workFolder);

    std::string text;
    AppendLinesAfterBreaks(text, contents / "js/textprocessor.js");
    quilvane::ReplaceAll(text, kScriptPathsMarker, pathLines);
    WriteOutput(contents / "js/textprocessor3.js", text);

    // The chat tables script carries the text processor's generated text in front of its own.
    AppendLinesAfterBreaks(text, contents / "gurucha/mytables.js");
    // This runs again over the whole text, so it reaches the markers of the tables template
    // appended after the first script's output.
    quilvane::ReplaceAll(text, kScriptPathsMarker, pathLines);
    WriteOutput(contents / "gurucha/mytables6.js", text);

    std::string about;
    // Unlike the scripts, the about page's lines are joined with nothing between them.
    quilvane::ForEachLine(contents / "option1-0.html", quilvane::FileKind::Text,
                          [&about](const std::string& line) { about += line; });
    quilvane::ReplaceAll(about, kAboutMarker, AboutText());
    WriteOutput(contents / "option1-1.html", about);
    return {};
}

}  // namespace handset
