#include "console/answer_reports.h"
#include "console/list_reports.h"
#include "console/record_lines.h"
#include "quilvane/class_delivery.h"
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
    // Every handset gets it as the handsets' own broadcast goes; a mailbox that cannot be
    // served is told to the teacher afterwards.
    const quilvane::ClassDelivery sent = quilvane::DeliverToEveryMailbox(
        context.state.folders.data.At(quilvane::layout::kMailboxes), [&](const std::string& address) {
            return quilvane::MailRecord{std::string(quilvane::kSpamAddress),
                                        context.state.localIpAddress,
                                        quilvane::FormatDateTime(context.clock.Now()),
                                        address,
                                        spam.subject,
                                        spam.body};
        });
    if (!sent.missed.empty())
        throw quilvane::IoError("迷惑メールは次のメールボックスに届きませんでした。" + sent.missed);
}

}  // namespace console
