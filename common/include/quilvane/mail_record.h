#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "quilvane/record_format.h"

namespace quilvane {

// The pseudo addresses, compared with a typed address as whole texts. The console's spam
// mails name kSpamAddress as their sender, as the handsets' generated spam does.
inline constexpr std::string_view kPhotoRegistrationAddress = "send_Photo_Mail";
inline constexpr std::string_view kSpamAddress = "spam_Mail";
inline constexpr std::string_view kBroadcastAddress = "All";
inline constexpr std::string_view kBroadcastAddressJa = "全員";

// One mail as the mailbox files and the sent-mail logs hold it; written by the handsets and
// by the console's spam sending.
struct MailRecord {
    std::string sender;
    std::string senderAddress;
    std::string dateTime;
    std::string recipient;
    std::string subject;
    std::string body;  // a photo mail ends in kPhotoToken + the photo's name
};

// One line without its line break: line breaks of the body become kBodyLineBreak, those of
// every other field one blank; separators and tokens in the fields before the body are defused
// (DefuseTokens). The body's own tokens are the caller's: typed text in it is defused before
// the program adds its photo token.
std::string FormatMailRecord(const MailRecord& record);

// Cuts a line at its first five separators; the body is the rest, separators included, with
// kBodyLineBreak turned back into "\n". A missing separator gives an empty field and leaves the
// text for the fields behind it. No record for a line without any separator.
std::optional<MailRecord> ParseMailRecord(std::string_view line);

// A mailbox file name turned into its address: every "log_" and every ".dat" removed.
std::string AddressOfMailbox(std::string_view fileName);

}  // namespace quilvane
