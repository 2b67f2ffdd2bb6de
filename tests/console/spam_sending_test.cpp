/*
 * Checks choosing a spam mail from admin/data/spam_Mail.txt and delivering it to the student
 * mailboxes under data/mail_box. Send puts a number in the browser's form, gets the page row from
 * ChosenSpamContent and passes the same ChosenSpam to DeliverChosenSpam, both through a context
 * whose clock ticks once per call. Each delivery appends a record whose sender address and time
 * come from the state and the clock. A mailbox held under lock is reported in an IoError after the
 * others have got the mail.
 */
#include <string>

#include "console/admin_page_generator.h"
#include "fake_console_window.h"
#include "fake_student_menu.h"
#include "quilvane/errors.h"
#include "quilvane/locked_file.h"
#include "quilvane/text_util.h"
#include "report_fixture.h"

namespace {

using console_test::ReportTest;

// Each call one second later, so the date-times show the order of the deliveries.
class TickingClock : public quilvane::Clock {
public:
    int second = 0;
    // Post-increment: the first call gives 9:05:00 and the next gives 9:05:01.
    quilvane::LocalDateTime Now() override { return {2014, 3, 25, 9, 5, second++}; }
};

class SpamSendingTest : public ReportTest {
protected:
    SpamSendingTest() {
        // The line without a separator is not numbered, so number 2 names 未納 and number 3 names
        // 友だち.
        Write("admin/data/spam_Mail.txt",
              "当選#c#【当選】おめでとう#c#登録料は<b>3,000円</b>#c#です\r\n"
              "no separator line\r\n"
              "未納#c#【重要】未納料金#c#本日中にご連絡を\r\n"
              "友だち#c#はじめまして#c#写真を送ってね\r\n");
        Write("mail_box/log_PC02.dat", "\r\n");
        Write("mail_box/log_PC10.dat", "\r\nPC02#c#ip#c#t#c#PC10#c#s#c#b\r\n");
        Write("mail_box/log_PC01.dat", "\r\n");
        // notes.txt is not a mailbox log and must stay untouched.
        Write("mail_box/notes.txt", "\r\n");
    }
    // Calls both steps in this order, so within this helper delivery follows the page content.
    std::string Send(const std::string& number) {
        browser.formFields = {number};
        const console::ChosenSpam spam = console::ChosenSpamContent(ticking);
        console::DeliverChosenSpam(ticking, spam);
        return spam.content;
    }
    TickingClock ticker;
    console::ReportContext ticking{state, browser, ticker};
};

TEST_F(SpamSendingTest, TheSecondKeptLineGoesToEveryMailboxInNameOrder) {
    EXPECT_EQ(Send("2"), "<tr><td>2</td><td>未納</td><td>【重要】未納料金</td><td>本日中にご連絡を</td></tr>\r\n");
    // PC01 gets 9:05:00 because delivery reads the clock once per mailbox, in name order, and
    // choosing does not read it.
    EXPECT_EQ(Read("mail_box/log_PC01.dat"),
              "\r\nspam_Mail#c#10.0.0.9#c#2014/03/25 9:05:00#c#PC01#c#【重要】未納料金#c#本日中にご連絡を\r\n");
    EXPECT_EQ(Read("mail_box/log_PC02.dat"),
              "\r\nspam_Mail#c#10.0.0.9#c#2014/03/25 9:05:01#c#PC02#c#【重要】未納料金#c#本日中にご連絡を\r\n");
    EXPECT_EQ(Read("mail_box/log_PC10.dat"),
              "\r\nPC02#c#ip#c#t#c#PC10#c#s#c#b\r\n"
              "spam_Mail#c#10.0.0.9#c#2014/03/25 9:05:02#c#PC10#c#【重要】未納料金#c#本日中にご連絡を\r\n");
    EXPECT_EQ(Read("mail_box/notes.txt"), "\r\n");
}

TEST_F(SpamSendingTest, TheBodyIsTheRestOfTheLineSeparatorsIncluded) {
    // The body keeps its separator, and its HTML tags stay unescaped.
    EXPECT_EQ(Send("1"),
              "<tr><td>1</td><td>当選</td><td>【当選】おめでとう</td><td>登録料は<b>3,000円</b>#c#です</td></tr>\r\n");
    EXPECT_EQ(Read("mail_box/log_PC01.dat"),
              "\r\nspam_Mail#c#10.0.0.9#c#2014/03/25 "
              "9:05:00#c#PC01#c#【当選】おめでとう#c#登録料は<b>3,000円</b>#c#です\r\n");
}

// The page says that nothing was sent, and nothing is.
TEST_F(SpamSendingTest, ANumberThatNamesNoSpamMailSaysSoAndSendsNothing) {
    // Rejected: a number past the last line, a leading zero or space, empty, zero, negative, a
    // kanji numeral and markup, which the message shows escaped.
    for (const char* number : {"4", "02", " 2", "2 ", "", "0", "-1", "二", "<b>"}) {
        EXPECT_EQ(Send(number), "<tr><td colspan=\"4\">番号「" + quilvane::EscapeHtml(number) +
                                    "」の迷惑メールはありません。どの生徒機にも送信していません。</td></tr>\r\n")
            << number;
        EXPECT_EQ(Read("mail_box/log_PC01.dat"), "\r\n") << number;
        EXPECT_EQ(Read("mail_box/log_PC10.dat"), "\r\nPC02#c#ip#c#t#c#PC10#c#s#c#b\r\n") << number;
    }
}

TEST_F(SpamSendingTest, APageWithoutAFormSendsNothing) {
    browser.formFields.clear();
    // Without form fields, choosing throws, so delivery is never reached.
    EXPECT_THROW(console::ChosenSpamContent(ticking), quilvane::BrowserError);
    EXPECT_EQ(Read("mail_box/log_PC01.dat"), "\r\n");
}

// The page is shown first; a mailbox held by its handset beyond the lock's wait keeps no other
// mailbox from the mail, and the teacher is told which one did not get it.
TEST_F(SpamSendingTest, AMailboxHeldTooLongIsToldAfterEveryOtherGotTheMail) {
    dir.WriteText("data/admin/data/admin82.html", "<table><!--quilvaneLAN--></table>");
    fakes::FakeConsoleWindow window;
    fakes::FakeStudentMenu menu;
    console::AdminPageGenerator generator{state, browser, window, menu, ticker};
    browser.formFields = {"3"};
    // Holding the file open for reading keeps delivery from writing log_PC02.dat.
    quilvane::LockedFile held(dir.File("data/mail_box/log_PC02.dat"), quilvane::LockedFile::Mode::Read);
    try {
        generator.BeforeNavigate(dir / "data/admin/data/admin82.html");
        FAIL() << "the held mailbox was not told";
    } catch (const quilvane::IoError& e) {
        const std::string told = e.what();
        EXPECT_NE(told.find("log_PC02.dat"), std::string::npos) << told;
        EXPECT_EQ(told.find("log_PC01.dat"), std::string::npos) << told;
        EXPECT_EQ(told.find("log_PC10.dat"), std::string::npos) << told;
    }
    // The browser was sent to the scratch page named after state.computerName before the error
    // came.
    EXPECT_EQ(browser.navigations, std::vector<std::string>{dir / "data/admin/data/tmpTEACHER.html"});
    EXPECT_EQ(Read("admin/data/tmpTEACHER.html"),
              "<table><tr><td>3</td><td>友だち</td><td>はじめまして</td><td>写真を送ってね</td></tr>\r\n</table>\r\n");
    EXPECT_NE(Read("mail_box/log_PC01.dat").find("#c#PC01#c#はじめまして#c#写真を送ってね\r\n"), std::string::npos);
    EXPECT_EQ(Read("mail_box/log_PC02.dat"), "\r\n");
    EXPECT_NE(Read("mail_box/log_PC10.dat").find("#c#PC10#c#はじめまして#c#写真を送ってね\r\n"), std::string::npos);
    // The navigation flag is cleared even though BeforeNavigate threw.
    EXPECT_FALSE(state.navigationBusy);
}

}  // namespace
