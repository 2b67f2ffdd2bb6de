#pragma once
#include <string>
#include <string_view>

namespace quilvane {

// The field separator of mail records, board posts and the spam lists.
inline constexpr std::string_view kRecordSeparator = "#c#";
// A photo mail's body ends in this token and the photo's file name.
inline constexpr std::string_view kPhotoToken = "{Photo}";
// Stands for a line break of a mail body inside its one-line record.
inline constexpr std::string_view kBodyLineBreak = "{BR}";

// Typed text as it is stored: every "#c#", "{BR}" and "{Photo}" takes full-width "＃" or
// "｛" "｝" in place of its ASCII signs, and so does a "#c" at the end (which would run into
// the separator written behind the field). It reads back as the same visible text but can
// never be taken for a separator or a token: only the program writes those.
std::string DefuseTokens(std::string_view typed);

}  // namespace quilvane
