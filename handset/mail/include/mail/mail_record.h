#pragma once
#include <string_view>

#include "quilvane/mail_record.h"
#include "quilvane/record_format.h"

namespace handset {

// The record format and the pseudo addresses are shared with the console's spam sending.
using quilvane::AddressOfMailbox;
using quilvane::DecodeBodyLineBreaks;
using quilvane::EncodeBodyLineBreaks;
using quilvane::FormatMailRecord;
using quilvane::kBodyLineBreak;
using quilvane::kBroadcastAddress;
using quilvane::kBroadcastAddressJa;
using quilvane::kPhotoRegistrationAddress;
using quilvane::kPhotoToken;
using quilvane::kRecordSeparator;
using quilvane::kSpamAddress;
using quilvane::MailRecord;
using quilvane::ParseMailRecord;

// A photo name that stays inside the photo folder: a plain file name (quilvane::IsPlainFileName).
bool IsSafePhotoName(std::string_view name);

}  // namespace handset
