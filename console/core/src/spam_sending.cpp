#include "console/answer_reports.h"
#include "console/list_reports.h"
#include "console/record_lines.h"
#include "quilvane/file_search.h"
#include "quilvane/mail_record.h"
#include "quilvane/text_file.h"

namespace console {

ChosenSpam ChosenSpamContent(ReportContext& context) {
    auto& lines = context.state.lineTable;
    LoadRecordLines(context.state.folders.pageDir, "spam_Mail.txt", lines);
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
    return spam;
}

void DeliverChosenSpam(ReportContext& context, const ChosenSpam& spam) {
    // A number that names no spam mail sends nothing rather than an empty mail to the class.
    if (!spam.matched) return;
    const std::string folder = context.state.folders.dataDir + "mail_box/";
    for (const std::string& mailbox : quilvane::FindFiles(folder, "*.dat")) {
        const quilvane::MailRecord record{std::string(quilvane::kSpamAddress),
                                          context.state.localIpAddress,
                                          quilvane::FormatDateTime(context.clock.Now()),
                                          quilvane::AddressOfMailbox(mailbox),
                                          spam.subject,
                                          spam.body};
        // The handsets' own append: one line under the mailbox's exclusive lock, so a handset
        // emptying its mailbox never loses the mail. A mailbox gone or held too long ends the
        // delivery with quilvane::IoError; those before it keep the mail.
        quilvane::AppendLine(folder + mailbox, quilvane::FormatMailRecord(record));
    }
}

}  // namespace console
