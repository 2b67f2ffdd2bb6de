#include "console/list_reports.h"

#include <array>

#include "console/record_lines.h"
#include "quilvane/action_vocabulary.h"
#include "quilvane/paths.h"
#include "quilvane/text_util.h"

namespace console {

namespace {

namespace v = quilvane::vocabulary;

using quilvane::kBodyLineBreak;
using quilvane::kPhotoToken;

// Builds one row piece by piece into the report.
class RowWriter {
public:
    RowWriter(std::string& out, std::string_view opening, long number) : out_(out) {
        out_ += opening;
        out_ += std::to_string(number);
    }
    RowWriter& Cell(std::string_view raw) {
        out_ += "</td><td>";
        out_ += raw;
        return *this;
    }
    RowWriter& Escaped(std::string_view text) {
        // Most fields hold nothing to escape; they go in without a temporary copy.
        if (text.find_first_of("&<>\"") == std::string_view::npos) return Cell(text);
        return Cell(quilvane::EscapeHtml(text));
    }
    void End() { out_ += "</td></tr>\r\n"; }

private:
    std::string& out_;
};

// The first four fields of an activity record.
struct ActivityFields {
    std::string_view computer, ip, dateTime, action, detail;
    explicit ActivityFields(std::string_view line) {
        RecordCutter cut(line, kCommaSeparator);
        computer = cut.Next();
        ip = cut.Next();
        dateTime = cut.Next();
        action = cut.Next();
        detail = cut.Rest();
    }
};

// The fortune actions in their column order.
constexpr std::array<std::string_view, 5> kFortuneActions = {
    v::kNameFortune, v::kBirthdayFortune, v::kMailAddressFortune,
    v::kPhoneNumberFortune, v::kCompatibilityFortune};

}  // namespace

std::string ActivityRows(const std::vector<std::string>& lines) {
    std::string out;
    long n = 0;
    for (const std::string& line : lines) {
        const ActivityFields f(line);
        RowWriter(out, "<tr bgcolor=\"#ccffff\"><td>", ++n)
            .Escaped(f.ip)
            .Escaped(f.computer)
            .Escaped(f.dateTime)
            .Escaped(f.action)
            .End();
    }
    return out;
}

std::string FortuneRows(const std::vector<std::string>& lines, FortuneKinds kinds) {
    const std::size_t columns = kinds == FortuneKinds::Four ? 4 : 5;
    const std::string_view opening =
        kinds == FortuneKinds::Four ? "<tr bgcolor=\"#ccffff\"><td>" : "<tr bgcolor=\"#ffddee\"><td>";
    std::string out;
    long shown = 0;
    for (const std::string& line : lines) {
        const ActivityFields f(line);
        std::size_t kind = columns;
        for (std::size_t k = 0; k < columns; ++k)
            if (f.action == kFortuneActions[k]) kind = k;
        if (kind == columns) continue;
        RowWriter row(out, opening, ++shown);
        row.Escaped(f.ip).Escaped(f.computer).Escaped(f.dateTime);
        for (std::size_t k = 0; k < columns; ++k) k == kind ? row.Escaped(f.detail) : row.Cell("");
        row.End();
    }
    return out;
}

std::string BoardRows(const std::vector<std::string>& lines) {
    std::string out;
    long n = 0;
    for (const std::string& line : lines) {
        RecordCutter cut(line, kRecordSeparator);
        const auto computer = cut.Next();
        const auto ip = cut.Next();
        const auto dateTime = cut.Next();
        const auto name = cut.Next();
        RowWriter(out, "<tr bgcolor=\"#ddffdd\"><td>", ++n)
            .Escaped(ip)
            .Escaped(computer)
            .Escaped(dateTime)
            .Escaped(name)
            .Escaped(cut.Rest())
            .End();
    }
    return out;
}

std::string SentMailBodyCell(std::string_view body) {
    // Escaping first, so the inserted break is markup and a typed "<br>" stays text.
    auto message = [](std::string_view text) {
        return quilvane::ReplacedAll(quilvane::EscapeHtml(text), kBodyLineBreak, "<br>");
    };
    const auto at = body.find(kPhotoToken);
    if (at == std::string_view::npos) return message(body);
    const std::string_view name = body.substr(at + kPhotoToken.size());
    // A name that is no plain file name would lead the picture's source out of the photo store
    // (an empty one names the store itself, a picture that shows nothing).
    if (!name.empty() && !quilvane::IsPlainFileName(name)) return message(body.substr(0, at));
    return "<img src=\"../../mail_photo/" + quilvane::EscapeHtml(name) + "\" border=\"0\" align=\"middle\">" +
           message(body.substr(0, at));
}

std::string SentMailRows(const std::vector<std::string>& lines) {
    std::string out;
    long n = 0;
    for (const std::string& line : lines) {
        RecordCutter cut(line, kRecordSeparator);
        const auto sender = cut.Next();
        cut.Next();  // the sender's address is not shown
        const auto dateTime = cut.Next();
        const auto recipient = cut.Next();
        const auto subject = cut.Next();
        RowWriter(out, "<tr bgcolor=\"#ffeebb\"><td>", ++n)
            .Escaped(dateTime)
            .Escaped(sender)
            .Escaped(recipient)
            .Escaped(subject)
            .Cell(SentMailBodyCell(cut.Rest()))
            .End();
    }
    return out;
}

std::string SpamListRow(int number, std::string_view line) {
    RecordCutter cut(line, kRecordSeparator);
    const auto title = cut.Next();
    const auto subject = cut.Next();
    std::string out;
    RowWriter(out, "<tr><td>", number).Cell(title).Cell(subject).Cell(cut.Rest()).End();
    return out;
}

std::string SpamListRows(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += SpamListRow(static_cast<int>(i + 1), lines[i]);
    return out;
}

}  // namespace console
