/*
 * Tests the line format of mail records and the names built from them. ParseMailRecord cuts a line
 * at its first five "#c#" separators into sender, a second field these cases skip, date-time,
 * recipient, subject and body, and FormatMailRecord joins a MailRecord the other way. The
 * round-trip tests show the rules formatting keeps so that parsing gets the same fields back.
 * IsPlainFileName and AddressOfMailbox are tested on their own.
 */
#include "quilvane/mail_record.h"
#include "quilvane/paths.h"

#include <gtest/gtest.h>

namespace {

// One line to parse and the fields it must give; the line's second field has no column and is
// never compared.
struct ParseCase {
    const char* line;
    const char* sender;
    const char* dateTime;
    const char* recipient;
    const char* subject;
    const char* body;
};

// A reader cuts at the first five separators; whatever follows the fifth is the body.
const ParseCase kParseCases[] = {
    {"PC02#c#10.0.0.2#c#2026/12/17 9:05:07#c#PC01#c#件名#c#本文", "PC02", "2026/12/17 9:05:07", "PC01", "件名", "本文"},
    // A separator typed into the subject shifts the rest into the body.
    {"PC02#c#ip#c#d#c#PC01#c#前#c#後#c#本文", "PC02", "d", "PC01", "前", "後#c#本文"},
    // One typed into the body arrives whole.
    {"PC02#c#ip#c#d#c#PC01#c#件名#c#a#c#b#c#", "PC02", "d", "PC01", "件名", "a#c#b#c#"},
    {"PC02#c#ip#c#d#c#PC01#c##c#", "PC02", "d", "PC01", "", ""},
    // Too few separators: the missing fields are empty, the tail is the body.
    {"PC02#c#ip#c#尻尾", "PC02", "", "", "", "尻尾"},
    {"#c#", "", "", "", "", ""},
    // Body line breaks travel as {BR}.
    {"PC02#c#ip#c#d#c#PC01#c#s#c#一行目{BR}二行目{BR}", "PC02", "d", "PC01", "s", "一行目\n二行目\n"},
};

// SCOPED_TRACE names the failing line; every case must parse, even "#c#", whose fields are all
// empty.
TEST(MailRecord, ParsesByTheFirstFiveSeparators) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.line);
        const auto record = quilvane::ParseMailRecord(c.line);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->sender, c.sender);
        EXPECT_EQ(record->dateTime, c.dateTime);
        EXPECT_EQ(record->recipient, c.recipient);
        EXPECT_EQ(record->subject, c.subject);
        EXPECT_EQ(record->body, c.body);
    }
}

// Without one whole "#c#" there is no record: "#c" and a spaced "# c #" both give an empty
// optional.
TEST(MailRecord, LinesWithoutSeparatorAreNoRecord) {
    for (const char* line : {"", "PC02,10.0.0.2", "#c", "# c #"}) EXPECT_FALSE(quilvane::ParseMailRecord(line)) << line;
}

// Breaks in recipient and subject become one blank each ("宛\r\n先" gives "宛 先"), body breaks become
// {BR}; parsing turns each {BR} into "\n", so the body's CR LF and lone CR both come back as "\n".
TEST(MailRecord, BodyLineBreaksRoundTripInsideOneLine) {
    const quilvane::MailRecord sent{"PC01",     "10.0.0.1", "2026/12/17 9:05:07",
                                    "宛\r\n先", "題\n名",   "一行目\r\n二行目\r三行目\n{Photo}PC0190507.jpg"};
    const std::string line = quilvane::FormatMailRecord(sent);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(
        line,
        "PC01#c#10.0.0.1#c#2026/12/17 9:05:07#c#宛 先#c#題 名#c#一行目{BR}二行目{BR}三行目{BR}{Photo}PC0190507.jpg");
    const auto received = quilvane::ParseMailRecord(line);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->recipient, "宛 先");
    EXPECT_EQ(received->subject, "題 名");
    EXPECT_EQ(received->body, "一行目\n二行目\n三行目\n{Photo}PC0190507.jpg");
}

// Separators typed in recipient or subject turn full-width; the body stays as typed, because
// parsing hands everything after the fifth separator to it. A trailing "#c" also turns, since
// "PC02#c" before a separator would read "PC02#c#c#" and cut early.
TEST(MailRecord, ASeparatorTypedBeforeTheBodyNeverShiftsTheFields) {
    const quilvane::MailRecord r{"PC01", "10.0.0.1", "2026/12/17 9:05:07", "PC02#c", "件名#c#{Photo}x", "本文#c#"};
    const std::string line = quilvane::FormatMailRecord(r);
    EXPECT_EQ(line, "PC01#c#10.0.0.1#c#2026/12/17 9:05:07#c#PC02＃c#c#件名＃c＃｛Photo｝x#c#本文#c#");
    const auto back = quilvane::ParseMailRecord(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->recipient, "PC02＃c");
    EXPECT_EQ(back->subject, "件名＃c＃｛Photo｝x");
    EXPECT_EQ(back->body, "本文#c#");
}

// Refused: empty and dot names, either slash, a colon, a percent sign, a tab. A name that only
// begins with two dots passes.
TEST(MailRecord, PhotoNamesThatCouldLeaveTheStoreAreRefused) {
    for (const char* bad : {"", ".", "..", "../x.jpg", "a/b.jpg", "a\\b.jpg", "C:x.jpg", "%2e%2e", "a\tb.jpg"})
        EXPECT_FALSE(quilvane::IsPlainFileName(bad)) << bad;
    // The explicit length 9 keeps the NUL byte, where a plain literal would end.
    EXPECT_FALSE(quilvane::IsPlainFileName(std::string("PC01\0.jpg", 9)));
    // What the system names itself: photos, profile ids, computer names and so mail addresses.
    for (const char* good : {"PC0190507.jpg", "PC0190507-2.jpg", "..jpg", "090503PC01", "PC-01", "全員"})
        EXPECT_TRUE(quilvane::IsPlainFileName(good)) << good;
}

// "log_" and ".dat" are removed wherever they occur and however often, not only as prefix and
// suffix: "xlog_yy.dat" gives "xyy".
TEST(MailRecord, AddressOfAMailboxDropsEveryLogAndDat) {
    EXPECT_EQ(quilvane::AddressOfMailbox("log_PC01.dat"), "PC01");
    EXPECT_EQ(quilvane::AddressOfMailbox("log_全員.dat"), "全員");
    EXPECT_EQ(quilvane::AddressOfMailbox("log_a.dat.dat"), "a");
    EXPECT_EQ(quilvane::AddressOfMailbox("xlog_yy.dat"), "xyy");
}

}  // namespace
