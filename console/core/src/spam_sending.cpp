#include "console/answer_reports.h"
#include "console/list_reports.h"
#include "console/record_lines.h"
#include "quilvane/data_layout.h"
#include "quilvane/errors.h"
#include "quilvane/file_search.h"
#include "quilvane/text_util.h"
#include "quilvane/mail_record.h"
#include "quilvane/text_file.h"

namespace console {

namespace {

// The row that "admin82.html" shows for a number that names no spam mail.
std::string UnmatchedSpamRow(std::string_view chosen) {
    return "<tr><td colspan=\"4\">番号「" + quilvane::EscapeHtml(chosen) +
           "」の迷惑メールはありません。どの生徒機にも送信していません。</td></tr>\r\n";
}

}  // namespace

ChosenSpam ChosenSpamContent(ReportContext& context) {
    std::vector<std::string> lines;
    LoadRecordLines(context.state.folders.pages, quilvane::layout::kAdminSpamList, lines);
    // The number typed on the spam list page, which is still the page shown.
    const std::string chosen = context.browser.ReadFormField(0);
    ChosenSpam spam;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the number exactly as the list writes it: no blanks, no leading zeros.
        if (std::to_string(i + 1) != chosen) continue;
        RecordCutter cut(lines[i], kRecordSeparator);
        cut.Next();  // the title is for the teacher only
        spam.subject = cut.Next();
        spam.body = cut.Rest();
        spam.matched = true;
        spam.content = SpamListRow(static_cast<int>(i + 1), lines[i]);
    }
    if (!spam.matched) spam.content = UnmatchedSpamRow(chosen);
    return spam;
}

void DeliverChosenSpam(ReportContext& context, const ChosenSpam& spam) {
    // A number that names no spam mail sends nothing rather than an empty mail to the class.
    if (!spam.matched) return;
    namespace layout = quilvane::layout;
    const quilvane::DataPath folder = context.state.folders.data.At(layout::kMailboxes);
    std::string undelivered;
    for (const std::string& mailbox : quilvane::FindFiles(folder, layout::kMailboxPattern)) {
        const quilvane::MailRecord record{std::string(quilvane::kSpamAddress),
                                          context.state.localIpAddress,
                                          quilvane::FormatDateTime(context.clock.Now()),
                                          quilvane::AddressOfMailbox(mailbox),
                                          spam.subject,
                                          spam.body};
        // The handsets' own append: one line under the mailbox's exclusive lock, so a handset
        // emptying its mailbox never loses the mail. A mailbox gone since the folder was read
        // is no mailbox any more; one that cannot be served is told to the teacher afterwards.
        try {
            quilvane::AppendLineIfPresent(folder / mailbox, quilvane::FormatMailRecord(record));
        } catch (const quilvane::IoError& e) {
            undelivered += "\n";
            undelivered += e.what();
        }
    }
    if (!undelivered.empty())
        throw quilvane::IoError("迷惑メールは次のメールボックスに届きませんでした。" + undelivered);
}

}  // namespace console
