#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace handset {

// The sum over the text's UTF-16 code units of each one's code page 932 form: lead x 256 +
// trail for a double-byte form, byte x 256 for a single byte; a character the code page
// lacks (each half of a surrogate pair too) counts as "?". Wraps as a 32-bit signed sum.
std::int32_t FortuneChecksum(std::string_view utf8);

// Characters U+0020 and below removed at both ends.
std::string TrimBlanks(std::string_view utf8);

// A birthday field as the fortune reads it: its code page 932 form made half-width (the
// full-width letters, digits, signs, ideographic space, yen sign, katakana and punctuation
// that have half-width forms; voiced katakana as base plus sound mark), trimmed,
// "00" in front, last two characters ("3" and "３" give "03", "" gives "00", "123" gives "23").
std::string BirthdayPart(std::string_view typed);

// month + day read as a signed decimal number (0 when it is none), e.g. "03" "05" = 305.
int MonthDayNumber(const std::string& month, const std::string& day);

// The zodiac sign of a month-day number; "やぎ座" for every value outside the other ranges.
const char* ZodiacSign(int monthDay);

// The three compatibility rows ("◎" marks in red) for two trimmed names.
std::string CompatibilityRows(const std::string& first, const std::string& second);

}  // namespace handset
