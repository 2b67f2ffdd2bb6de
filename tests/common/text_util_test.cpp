/*
 * Tests text helpers that work on UTF-8 strings: marker replacement, HTML escaping, matching a
 * name in a URL on code page 932 character starts, flattening line breaks, and DefuseTokens, which
 * keeps typed separators and tokens from acting as such.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quilvane/record_format.h"
#include "quilvane/text_util.h"

using namespace quilvane;

namespace {

// Scanning goes on after each inserted replacement, so "aaa" with "aa" gives "ba": the second
// match would overlap the first.
TEST(ReplaceAll, ReplacesLeftToRightAndNeverSearchesInsertedText) {
    const struct {
        const char* text;
        const char* marker;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"a<!--M-->b<!--M-->c", "<!--M-->", "X", "aXbXc"},
        {"<!--M-->", "<!--M-->", "[<!--M-->]", "[<!--M-->]"},  // replacement holds the marker
        {"no marker here", "<!--M-->", "X", "no marker here"},
        {"<!--m-->", "<!--M-->", "X", "<!--m-->"},  // case-sensitive
        {"aaa", "aa", "b", "ba"},                   // left to right, no overlap
        {"abc", "", "X", "abc"},                    // an empty marker changes nothing
        {"x<!--M-->", "<!--M-->", "", "x"},
        {"\xE3\x82\xBD<!--M-->", "<!--M-->", "\xE5\x90\x8D", "\xE3\x82\xBD\xE5\x90\x8D"},  // ソ + 名
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        ReplaceAll(text, c.marker, c.replacement);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.marker;
        // The in-place and the copying forms must give the same result.
        EXPECT_EQ(ReplacedAll(c.text, c.marker, c.replacement), c.result);
    }
}

// Only & < > and " change; the apostrophe and backslash pass, and "&amp;" is escaped again.
TEST(EscapeHtml, EscapesTheFourCharactersOnly) {
    EXPECT_EQ(EscapeHtml("<a href=\"x\">Tom & Jerry</a>"), "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&lt;/a&gt;");
    EXPECT_EQ(EscapeHtml("&amp;"), "&amp;amp;");
    EXPECT_EQ(EscapeHtml("it's \xE3\x82\xBD\\"), "it's \xE3\x82\xBD\\");
}

struct RecognitionCase {
    const char* url;
    const char* name;
    bool recognised;
};

// Positions count from 1 and the match must start at 2 or later; only the first occurrence is
// checked, so "bbs.html?x=bbs.html" fails though its second one is later. Matching is
// case-sensitive and an empty name is never recognised.
TEST(Recognises, FirstOccurrenceMustStartAtPositionTwoOrLater) {
    const RecognitionCase cases[] = {
        {"file:///home/pc/data/bbs.html", "bbs.html", true},
        {"xbbs.html", "bbs.html", true},             // position 2
        {"bbs.html", "bbs.html", false},             // position 1
        {"bbs.html?x=bbs.html", "bbs.html", false},  // only the first occurrence counts
        {"file:///data/BBS.html", "bbs.html", false},
        {"file:///data/bbs.htm", "bbs.html", false},
        {"file:///data/x.html", "", false},
        {"", "bbs.html", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Recognises(c.url, c.name), c.recognised) << c.url << " / " << c.name;
}

// A match may start only on a character start. The last two cases show that positions count
// characters, not bytes: a half-width katakana or a double-byte character is position 1 on its
// own.
TEST(Recognises, NeverStartsAMatchInsideADoubleByteCharacter) {
    // ソ is 0x83 0x5C and 能 is 0x94 0x5C: their trail byte is "\"; ｱ is the single byte 0xB1.
    const RecognitionCase cases[] = {
        {"x\xE3\x82\xBD\\n.html", "\\n.html", true},          // the real "\" after ソ
        {"x\xE3\x82\xBDn.html", "\\n.html", false},           // only ソ's trail byte
        {"x\xE8\x83\xBDn.html", "\\n.html", false},           // 能
        {"x\xE3\x82\xBD\xE3\x82\xBD", "\xE3\x82\xBD", true},  // ソ itself, at position 2
        {"\xEF\xBD\xB1\xE3\x82\xA2", "\xE3\x82\xA2", true},   // after a half-width katakana
        {"\xE3\x82\xA2x", "x", true},                         // a double-byte first character
    };
    for (const auto& c : cases) EXPECT_EQ(Recognises(c.url, c.name), c.recognised) << c.url << " / " << c.name;
}

// Any position counts here, the first too, under the same character-start rule.
TEST(ContainsText, FindsAnyPositionOnCharacterBoundaries) {
    EXPECT_TRUE(ContainsText("send_spam_mail2.html", "send_spam_mail2.html"));
    EXPECT_TRUE(ContainsText("file:///d/send_spam_mail2.html", "spam"));
    EXPECT_FALSE(ContainsText("file:///d/mail.html", "spam"));
    EXPECT_FALSE(ContainsText("\xE3\x82\xBDn", "\\n"));
}

// CR LF is one break, lone CR and lone LF one each, so two LFs give two blanks.
TEST(FlattenLineBreaks, EachBreakBecomesOneBlank) {
    EXPECT_EQ(FlattenLineBreaks("a\r\nb\rc\nd"), "a b c d");
    EXPECT_EQ(FlattenLineBreaks("a\n\nb\r\n"), "a  b ");
    EXPECT_EQ(FlattenLineBreaks("\xE3\x81\x82"), "\xE3\x81\x82");
}

}  // namespace

// "#c#c#" gives "＃c＃c#": once the first "#c#" turns full-width, the second overlapping one is
// gone. Only complete tokens change, as in "{BR{Photo}}"; other letter cases and text already
// full-width stay the same.
TEST(DefuseTokens, TypedSeparatorsAndTokensKeepTheirLookButLoseTheirMeaning) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"one{BR}two", "one｛BR｝two"},
        {"{Photo}../../x.jpg", "｛Photo｝../../x.jpg"},
        {"a#c#b", "a＃c＃b"},
        {"#c#c#", "＃c＃c#"},
        {"ends in #c", "ends in ＃c"},
        {"##c#", "#＃c＃"},
        {"{BR{Photo}}", "{BR｛Photo｝}"},
        {"#c #C# {br} {photo} c# #", "#c #C# {br} {photo} c# #"},
        {"", ""},
        {"名前＃c＃", "名前＃c＃"},
    };
    for (const Case& c : cases) EXPECT_EQ(quilvane::DefuseTokens(c.typed), c.stored) << c.typed;
}
