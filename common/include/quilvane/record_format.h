#pragma once
#include <string_view>

namespace quilvane {

// The field separator of mail records, board posts and the spam lists.
inline constexpr std::string_view kRecordSeparator = "#c#";
// A photo mail's body ends in this token and the photo's file name.
inline constexpr std::string_view kPhotoToken = "{Photo}";
// Stands for a line break of a mail body inside its one-line record.
inline constexpr std::string_view kBodyLineBreak = "{BR}";

}  // namespace quilvane
