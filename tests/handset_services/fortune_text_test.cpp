/*
 * Tests the text helpers behind the fortunes directly, without a handset. These are the checksum
 * of a text in the code page, the normalising of birthday fields, the month-day number and its
 * sign, and the rows of compatibility marks. BirthdayPart feeds MonthDayNumber, whose result feeds
 * ZodiacSign, and the zodiac test walks that chain for each case. The checksum is a 32-bit signed
 * sum, so long texts wrap to negative values, and the compatibility rows then show no marks.
 */
#include "services/fortune_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FortuneChecksum, AddsEachCharactersCodePageFormWeightedAsALeadByte) {
    struct Case {
        const char* text;
        std::int32_t sum;
    };
    // A single-byte character counts as its byte times 256: " " is 0x20 × 256 = 8192, and "ｱ" is
    // 0xB1 × 256 = 45312. A two-byte character counts as its two-byte value, and a longer text is
    // the sum over its characters.
    const Case cases[] = {
        {"", 0},
        {"abc", 75264},  // 24832 + 25088 + 25344
        {"あ", 33440},   // 0x82A0
        {" ", 8192},
        {"ｱ", 45312},   // half-width katakana: one byte 0xB1
        {"ア", 33601},  // its full-width form 0x8341
        {"～", 33120},  // U+FF5E is 0x8160 in this code page
        {"é", 16128},   // not in the code page: "?"
        {"😀", 32256},   // a surrogate pair: two "?"
        {"山田太郎", 150476},
    };
    for (const Case& c : cases) EXPECT_EQ(handset::FortuneChecksum(c.text), c.sum) << c.text;
}

TEST(FortuneChecksum, WrapsAsA32BitSignedSum) {
    std::string text;
    for (int i = 0; i < 70000; ++i) text += "あ";
    // 70000 × 33440 = 2340800000, which exceeds 2^31 − 1; subtracting 2^32 gives -1954167296, so
    // the sum wraps instead of widening.
    EXPECT_EQ(handset::FortuneChecksum(text), -1954167296);
}

TEST(BirthdayPart, NormalisesToTwoCharacters) {
    // Each field has blanks, including the ideographic space, trimmed from its ends and is turned
    // to its half-width form. It is then padded to two characters with a leading "0" or cut to its
    // last two: "123" keeps "23", while "三" has no half-width form and becomes "0三".
    const std::pair<const char*, const char*> cases[] = {
        {"3", "03"},
        {"３", "03"},
        {"", "00"},
        {"123", "23"},
        {" 5\t", "05"},
        {"　１２　", "12"},
        {"三", "0三"},
        {"十二", "十二"},
        {"\u301C３", "~3"},
        {"\u2212１", "-1"},  // stored by the code page as "～" and
                             // "－"
        {"é", "0?"},         // a character the code page lacks is its default character
    };
    for (const auto& [typed, part] : cases) EXPECT_EQ(handset::BirthdayPart(typed), part) << typed;
}

TEST(Zodiac, SignsOfTypedBirthdaysAtTheirBoundaries) {
    struct Case {
        const char* month;
        const char* day;
        int monthDay;
        const char* sign;
    };
    // The cases match reading the month part followed by the day part as one number. "３","５"
    // become "03","05", giving 305; "-1","5" give -105, and "+3","5" give 305. Text that is not a
    // number, such as "x05" or "--05", gives 0. Dates are not checked, so 2/30 is still 230. The
    // values 0 and 1301 and the negative ones get やぎ座, as do the real dates up to 120 and from
    // 1222.
    const Case cases[] = {
        {"1", "20", 120, "やぎ座"},     {"1", "21", 121, "みずがめ座"},    {"2", "18", 218, "みずがめ座"},
        {"2", "19", 219, "うお座"},     {"３", "５", 305, "うお座"},       {"2", "30", 230, "うお座"},
        {"3", "21", 321, "おひつじ座"}, {"4", "20", 420, "おひつじ座"},    {"4", "21", 421, "おうし座"},
        {"5", "22", 522, "ふたご座"},   {"6", "22", 622, "かに座"},        {"7", "23", 723, "しし座"},
        {"8", "23", 823, "おとめ座"},   {"9", "24", 924, "てんびん座"},    {"10", "24", 1024, "さそり座"},
        {"11", "22", 1122, "さそり座"}, {"11", "23", 1123, "いて座"},      {"12", "21", 1221, "いて座"},
        {"12", "22", 1222, "やぎ座"},   {"13", "1", 1301, "やぎ座"},       {"", "", 0, "やぎ座"},
        {"x", "5", 0, "やぎ座"},        {"-1", "5", -105, "やぎ座"},       {"+3", "5", 305, "うお座"},
        {"--", "5", 0, "やぎ座"},       {"\u2212１", "5", -105, "やぎ座"},
    };
    for (const Case& c : cases) {
        // Runs the same chain for every case: both fields go through BirthdayPart, then become the
        // joined number, then its sign.
        const int monthDay = handset::MonthDayNumber(handset::BirthdayPart(c.month), handset::BirthdayPart(c.day));
        EXPECT_EQ(monthDay, c.monthDay) << c.month << "/" << c.day;
        EXPECT_STREQ(handset::ZodiacSign(monthDay), c.sign) << c.month << "/" << c.day;
    }
}

int Marks(const std::string& row) {
    int n = 0;
    // Counts ◎ marks by searching again one byte past each hit.
    for (std::size_t at = row.find("◎"); at != std::string::npos; at = row.find("◎", at + 1)) ++n;
    return n;
}

TEST(Compatibility, MarksFollowTheChecksumAndLengthOfTheJoinedNames) {
    struct Case {
        const char* first;
        const char* second;
        int marks[3];
    };
    // The notes give the checksum s and length L of the two names taken together. An empty second
    // name still yields all three rows.
    const Case cases[] = {
        {"a", "bc", {5, 3, 1}},       // s = 75264, L = 3
        {"山田", "花子", {5, 4, 3}},  // s = 145914, L = 4
        {"太郎", "", {2, 4, 1}},      // one name alone
    };
    const char* const heads[] = {"<tr><td width=\"120\">出会いの可能性：</td><td><font color=\"#ff1111\">",
                                 "<tr><td>デート運\u3000：</td><td><font color=\"#ff1111\">",
                                 "<tr><td>二人の相性：</td><td><font color=\"#ff1111\">"};
    for (const Case& c : cases) {
        const std::string rows = handset::CompatibilityRows(c.first, c.second);
        std::size_t at = 0;
        for (int r = 0; r < 3; ++r) {
            // Each row must begin exactly where the previous one ended, in the fixed order of the
            // three heads.
            ASSERT_EQ(rows.find(heads[r], at), at) << c.first << c.second << " row " << r;
            const std::size_t end = rows.find("</font></td></tr>", at);
            EXPECT_EQ(Marks(rows.substr(at, end - at)), c.marks[r]) << c.first << c.second << " row " << r;
            at = end + std::string("</font></td></tr>").size();
        }
        // Nothing may follow the third row.
        EXPECT_EQ(at, rows.size());
    }
}

TEST(Compatibility, AWrappedNegativeSumShowsNoMarks) {
    std::string text;
    for (int i = 0; i < 70000; ++i) text += "あ";  // s = -1954167296: s mod 5 = -1, so 0 marks
    const std::string rows = handset::CompatibilityRows(text, "");
    // Only the first row is checked, taking the text up to its first closing tags.
    EXPECT_EQ(Marks(rows.substr(0, rows.find("</font></td></tr>"))), 0);
}

}  // namespace
