#include <gtest/gtest.h>

#include <string>

#include "quilvane/cp932.h"

using quilvane::FromCp932;
using quilvane::ToCp932;

namespace {

// The lead bytes of code page 932, for walking every double-byte code.
bool IsLeadByte(int byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

struct Mapping {
    const char* utf8;
    const char* cp932;
};

// Characters that go both ways unchanged.
const Mapping kRoundTrips[] = {
    {"abc 123 ~\\", "abc 123 ~\\"},
    {"\xE3\x81\x82", "\x82\xA0"},                                                              // あ
    {"\xE6\xBC\xA2\xE5\xAD\x97", "\x8A\xBF\x8E\x9A"},                                          // 漢字
    {"\xEF\xBD\x9E", "\x81\x60"},                                                              // ～ U+FF5E
    {"\xEF\xBC\x91\xEF\xBC\x92", "\x82\x50\x82\x51"},                                          // full-width １２
    {"\xEF\xBD\xB1\xEF\xBE\x9E", "\xB1\xDE"},                                                  // half-width ｱﾞ
    {"\xE3\x82\xBD", "\x83\x5C"},                                                              // ソ, trail byte "\"
    {"\xE2\x91\xA0", "\x87\x40"},                                                              // ① (NEC row 13)
    {"\xE3\x82\xA2\xE3\x83\x80\xE3\x83\xAB\xE3\x83\x88", "\x83\x41\x83\x5F\x83\x8B\x83\x67"},  // アダルト
    {"", ""},
};

TEST(Cp932, RoundTripsJapaneseText) {
    for (const Mapping& m : kRoundTrips) {
        EXPECT_EQ(ToCp932(m.utf8), m.cp932) << m.utf8;
        EXPECT_EQ(FromCp932(m.cp932), m.utf8) << m.utf8;
    }
}

TEST(Cp932, UnrepresentableCharactersBecomeQuestionMarks) {
    const Mapping cases[] = {
        {"a\xF0\x9F\x98\x80z", "a?z"},  // emoji, outside the BMP
        {"caf\xC3\xA9", "caf?"},        // é has no code in the table
        {"\xED\xA0\x80x", "?x"},        // an encoded surrogate half
        {"\xFFx", "?x"},                // a byte that never starts UTF-8
        {"\xE3\x81", "?"},              // cut-off sequence: one character lost
        {"\xC0\xAF", "??"},             // overlong "/" must not become "/"
        {"\xE3\x81\x82\xF0\x9F\x98\x80\xE3\x81\x84", "\x82\xA0?\x82\xA2"},
    };
    for (const Mapping& m : cases) EXPECT_EQ(ToCp932(m.utf8), m.cp932) << m.cp932;
}

TEST(Cp932, OneWayMappingsLandOnTheLookAlikeCode) {
    // Characters of other Japanese tables that code page 932 writes as its own look-alike;
    // reading back gives the code page's character.
    const struct {
        const char* utf8;
        const char* cp932;
        const char* readBack;
    } cases[] = {
        {"\xE3\x80\x9C", "\x81\x60", "\xEF\xBD\x9E"},  // 〜 U+301C -> ～
        {"\xE2\x88\x92", "\x81\x7C", "\xEF\xBC\x8D"},  // − U+2212 -> －
        {"\xE2\x80\x96", "\x81\x61", "\xE2\x88\xA5"},  // ‖ U+2016 -> ∥
        {"\xC2\xAC", "\x81\xCA", "\xEF\xBF\xA2"},      // ¬ U+00AC -> ￢
        {"\xC2\xA5", "\x5C", "\\"},                    // ¥ U+00A5 is the yen byte 0x5C
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(FromCp932(c.cp932), c.readBack) << c.utf8;
    }
}

TEST(Cp932, UndefinedBytesDecodeToMiddleDotWithoutEatingTheNextByte) {
    const struct {
        const char* cp932;
        const char* utf8;
    } cases[] = {
        {"\x80", "\xE3\x83\xBB"},
        {"a\xFF"
         "b",
         "a\xE3\x83\xBB"
         "b"},
        {"\x85\x40", "\xE3\x83\xBB"},  // lead and trail, but no character there
        {"\x82\n", "\xE3\x83\xBB\n"},  // lead byte before a line feed
        {"x\x82", "x\xE3\x83\xBB"},    // lead byte at the end
    };
    for (const auto& c : cases) EXPECT_EQ(FromCp932(c.cp932), c.utf8) << c.utf8;
}

// The two lead-byte ranges 0x81-0x9F and 0xE0-0xFC, checked at and next to their edges;
// half-width katakana (0xA1-0xDF) and the undefined 0x80, 0xA0 and 0xFD-0xFF stand alone.
// A lead byte takes the "x" after it as its trail byte: the search steps over it and the
// decoding leaves no "x"; any other byte leaves the "x" a character of its own.
TEST(Cp932, LeadBytes) {
    const struct {
        unsigned char byte;
        bool lead;
    } cases[] = {
        {0x00, false}, {0x40, false}, {0x5C, false}, {0x7F, false}, {0x80, false}, {0x81, true},
        {0x82, true},  {0x9F, true},  {0xA0, false}, {0xA1, false}, {0xB1, false}, {0xDF, false},
        {0xE0, true},  {0xEA, true},  {0xFC, true},  {0xFD, false}, {0xFE, false}, {0xFF, false},
    };
    for (const auto& c : cases) {
        const std::string bytes{static_cast<char>(c.byte), 'x'};
        EXPECT_EQ(quilvane::FindCp932(bytes, "x"), c.lead ? std::string::npos : 1) << std::hex << int{c.byte};
        EXPECT_EQ(FromCp932(bytes).back() == 'x', !c.lead) << std::hex << int{c.byte};
    }
}

TEST(Cp932, EveryDefinedDoubleByteCodeSurvivesTheRoundTrip) {
    // Decode each pair; where it is a character, encoding it again must give a code that
    // decodes to the same character (duplicates may choose another code).
    int defined = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(lead)) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string text = FromCp932(bytes);
            if (text == "\xE3\x83\xBB" && bytes != "\x81\x45") continue;
            ++defined;
            ASSERT_EQ(FromCp932(ToCp932(text)), text) << lead << " " << trail;
        }
    }
    EXPECT_GT(defined, 7000);
}

// A log of 100,000 records decodes whole and encodes back to the same bytes; its speed is
// measured in bench/common.
TEST(Cp932, DecodesALargeLogWithoutLoss) {
    const std::string line =
        "PC01,192.168.0.11,2014/03/25 9:05:07,"
        "\x83\x41\x83\x5F\x83\x8B\x83\x67\x83\x54\x83\x43\x83\x67,\x82\xCD\x82\xA2\r\n";
    std::string log;
    for (int i = 0; i < 100000; ++i) log += line;
    const std::string text = FromCp932(log);
    const std::string decodedLine =
        "PC01,192.168.0.11,2014/03/25 9:05:07,"
        "\xE3\x82\xA2\xE3\x83\x80\xE3\x83\xAB\xE3\x83\x88\xE3\x82\xB5\xE3\x82\xA4"
        "\xE3\x83\x88,\xE3\x81\xAF\xE3\x81\x84\r\n";  // アダルトサイト,はい
    ASSERT_EQ(text.size(), decodedLine.size() * 100000);
    EXPECT_EQ(text.substr(0, decodedLine.size()), decodedLine);
    EXPECT_EQ(text.substr(text.size() - decodedLine.size()), decodedLine);
    EXPECT_EQ(ToCp932(text), log);
}

}  // namespace

namespace {

// Text of a file goes into a page as it would come back from UTF-8, without converting.
TEST(Cp932Normalized, KeepsDefinedCharactersAndMarksUndefinedBytes) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"abc <&>", "abc <&>"},     {"\x82\xa0\x8c\x8f", "\x82\xa0\x8c\x8f"},  // あ件
        {"\xb1", "\xb1"},                                                      // half-width katakana
        {"x\x81", "x\x81\x45"},                                                // a lone lead byte at the end
        {"\x81<b", "\x81\x45<b"},    // a lead byte without its trail keeps the next byte
        {"\x85\x40z", "\x81\x45z"},  // an undefined pair
    };
    for (const auto& c : cases) {
        std::string out = "head:";
        quilvane::AppendCp932Normalized(out, c.in);
        EXPECT_EQ(out, "head:" + c.out) << c.in;
    }
}

TEST(FindCp932, FindsOnlyOnCharacterBoundaries) {
    const struct {
        std::string text, what;
        std::size_t from, at;
    } cases[] = {
        {"a{Photo}b", "{Photo}", 0, 1},
        {"\x83{Photo}", "{Photo}", 0, std::string::npos},  // ボ Photo}: 0x7B is ボ's second byte
        {"\x83{{Photo}", "{Photo}", 0, 2},
        {"\x81<M>", "<M>", 0, 1},  // 0x3C is no trail byte
        {"{BR}x{BR}", "{BR}", 4, 5},
        {"abc", "", 0, std::string::npos},
    };
    for (const auto& c : cases) EXPECT_EQ(quilvane::FindCp932(c.text, c.what, c.from), c.at) << c.text;
}

}  // namespace

namespace {

// Every single byte and every pair after a lead byte comes out as the trip through UTF-8 gives it.
TEST(Cp932Normalized, AgreesWithTheTripThroughUtf8ForEveryCharacter) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (!IsLeadByte(b)) all += static_cast<char>(b);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(lead)) continue;
        for (int trail = 0; trail < 256; ++trail) {
            all += static_cast<char>(lead);
            all += static_cast<char>(trail);
            all += 'x';
        }
    }
    std::string normalized;
    quilvane::AppendCp932Normalized(normalized, all);
    EXPECT_EQ(normalized, ToCp932(FromCp932(all)));
}

}  // namespace
