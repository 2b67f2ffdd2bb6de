#include "quilvane/mail_record.h"

#include "quilvane/text_util.h"

namespace quilvane {

namespace {

// Cuts the next field off the front of rest; without a separator the field is empty and the
// rest stays for the later fields.
std::string CutField(std::string_view& rest) {
    const std::size_t at = rest.find(kRecordSeparator);
    if (at == std::string_view::npos) return {};
    std::string field(rest.substr(0, at));
    rest.remove_prefix(at + kRecordSeparator.size());
    return field;
}

// The body's line breaks (CR LF, CR or LF) as kBodyLineBreak, so the mail stays one line.
std::string EncodeBodyLineBreaks(std::string_view body) {
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\r') {
            if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
            out += kBodyLineBreak;
        } else if (body[i] == '\n') {
            out += kBodyLineBreak;
        } else {
            out += body[i];
        }
    }
    return out;
}

// kBodyLineBreak back into "\n".
std::string DecodeBodyLineBreaks(std::string_view body) { return ReplacedAll(std::string(body), kBodyLineBreak, "\n"); }

}  // namespace

std::string FormatMailRecord(const MailRecord& r) {
    // No field before the body holds a token of the program's own, so a separator there is
    // always typed text that would shift the fields behind it.
    auto field = [](std::string_view text) { return DefuseTokens(FlattenLineBreaks(text)); };
    const std::string sep(kRecordSeparator);
    return field(r.sender) + sep + field(r.senderAddress) + sep + field(r.dateTime) + sep + field(r.recipient) + sep +
           field(r.subject) + sep + EncodeBodyLineBreaks(r.body);
}

std::optional<MailRecord> ParseMailRecord(std::string_view line) {
    if (line.find(kRecordSeparator) == std::string_view::npos) return std::nullopt;
    MailRecord r;
    r.sender = CutField(line);
    r.senderAddress = CutField(line);
    r.dateTime = CutField(line);
    r.recipient = CutField(line);
    r.subject = CutField(line);
    r.body = DecodeBodyLineBreaks(line);
    return r;
}

std::string AddressOfMailbox(std::string_view fileName) {
    std::string address(fileName);
    ReplaceAll(address, "log_", "");
    ReplaceAll(address, ".dat", "");
    return address;
}

}  // namespace quilvane
