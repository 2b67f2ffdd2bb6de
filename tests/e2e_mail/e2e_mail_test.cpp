// Mail between real handsets: the compose screen is filled and sent through the window, the
// other handset's 25-second poll receives it.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

// Window coordinates of the mail panel's widgets (the panel covers the phone's screen area).
constexpr int kPanelLeft = 30;
constexpr int kPanelTop = 57;
const std::string kAddressField = std::to_string(kPanelLeft + 60) + " " + std::to_string(kPanelTop + 68 + 15);
const std::string kSubjectField = std::to_string(kPanelLeft + 14 + 100) + " " + std::to_string(kPanelTop + 135 + 16);
const std::string kSendKey = std::to_string(kPanelLeft + 14 + 45) + " " + std::to_string(kPanelTop + 451 + 20);
const std::string kFirstListItem = std::to_string(kPanelLeft + 14 + 100) + " " + std::to_string(kPanelTop + 37 + 10);
const std::string kShowKey = std::to_string(kPanelLeft + 128 + 45) + " " + std::to_string(kPanelTop + 497 + 20);

// A start page that opens the spam lesson's registration page, which opens the compose
// screen prefilled for the spam address.
const char* const kToRegistration =
    "<a id=\"go\" href=\"../../risk/send_spam_mail2.html\">go</a>"
    "<script>setTimeout(function(){location.href=document.getElementById('go').href;}, 300);</script>";

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

void Click(const std::string& window, const std::string& place) {
    e2e::Run("xdotool mousemove --window " + window + " " + place + " click 1");
}

std::string WindowOf(e2e::Handset& handset) {
    std::string window;
    e2e::WaitFor([&] { return !(window = handset.Window()).empty(); }, 20000);
    return window;
}

TEST(MailEndToEnd, TwoHandsetsExchangeAMailThroughTheirWindows) {
    e2e::Classroom room;
    e2e::Handset receiver(room, "PC02");
    ASSERT_TRUE(e2e::WaitFor([&] { return room.Exists("mail_box/log_PC02.dat"); }, 30000));
    room.SetStartPage(kToRegistration);
    e2e::Handset sender(room, "PC01");
    ASSERT_TRUE(e2e::WaitFor(
        [&] { return room.ReadText("log/log_PC01.dat").find("無料会員登録") != std::string::npos; }, 30000));
    const std::string window = WindowOf(sender);
    ASSERT_FALSE(window.empty());

    // The prefilled address and subject are replaced by typed ones, then the mail is sent.
    Click(window, kAddressField);
    e2e::Run("xdotool key --clearmodifiers ctrl+a BackSpace && xdotool type --delay 30 PC02");
    Click(window, kSubjectField);
    e2e::Run("xdotool key --clearmodifiers ctrl+a BackSpace && xdotool type --delay 30 'Hello PC02'");
    Click(window, kSendKey);

    ASSERT_TRUE(e2e::WaitFor(
        [&] { return room.ReadText("mail_log/log_PC01.dat").find("#c#PC02#c#") != std::string::npos; }, 10000))
        << room.ReadText("mail_log/log_PC01.dat");
    const std::string sent = room.ReadText("mail_log/log_PC01.dat");
    EXPECT_NE(sent.find("PC01#c#"), std::string::npos);
    EXPECT_NE(sent.find("#c#PC02#c#Hello PC02#c#メールを送ります\r\n"), std::string::npos) << sent;
    EXPECT_NE(room.ReadText("log/log_PC01.dat").find(",メール送信,"), std::string::npos);

    // The classmate's poll takes the mail out of its mailbox and logs the receipt.
    ASSERT_TRUE(e2e::WaitFor(
        [&] { return room.ReadText("log/log_PC02.dat").find(",メール受信,") != std::string::npos; }, 40000))
        << room.ReadText("mail_box/log_PC02.dat");
    EXPECT_EQ(room.ReadBytes("mail_box/log_PC02.dat"), "\r\n");
    EXPECT_EQ(Count(room.ReadText("log/log_PC02.dat"), ",メール受信,"), 1);
    EXPECT_TRUE(receiver.Running());
    EXPECT_TRUE(sender.Running());
}

// The newest spam carries a link to the pseudo host; its "表示" key opens that page of the
// data folder, here the registration page again.
TEST(MailEndToEnd, SpamLessonSendsTheRequestTheSpamArrivesAndItsLinkOpens) {
    e2e::Classroom room;
    room.WriteText("spam_Mail/spam_Mail.txt",
                   "当選しました#c#おめでとう\n"
                   "見出しだけの行\n"
                   "請求のお知らせ#c#お支払いください{BR}期限は明日です\n"
                   "無料登録はこちら#c#今すぐ{BR}http://quilvane.invalid/risk/send_spam_mail2.html{BR}から\n");
    room.SetStartPage(kToRegistration);
    e2e::Handset handset(room, "PC03");
    auto registrations = [&] { return Count(room.ReadText("log/log_PC03.dat"), ",無料会員登録,"); };
    ASSERT_TRUE(e2e::WaitFor([&] { return registrations() == 1; }, 30000));
    const std::string window = WindowOf(handset);
    ASSERT_FALSE(window.empty());
    Click(window, kSendKey);

    // Every usable line of the list lands in the own mailbox; the sent-mail log holds the last.
    ASSERT_TRUE(e2e::WaitFor(
        [&] { return room.ReadText("log/log_PC03.dat").find(",メール送信,") != std::string::npos; }, 10000));
    const std::string sentLog = room.ReadText("mail_log/log_PC03.dat");
    EXPECT_NE(sentLog.find("spam_Mail#c#"), std::string::npos) << sentLog;
    EXPECT_NE(sentLog.find("#c#PC03#c#無料登録はこちら#c#今すぐ{BR}http://"), std::string::npos) << sentLog;

    // Opening the received-mail box receives at once (the poll would within 25 s) and shows
    // the newest mail with its link.
    Click(window, kFirstListItem);
    ASSERT_TRUE(e2e::WaitFor([&] { return Count(room.ReadText("log/log_PC03.dat"), ",メール受信,") == 3; }, 35000))
        << room.ReadText("log/log_PC03.dat");
    EXPECT_EQ(room.ReadBytes("mail_box/log_PC03.dat"), "\r\n");
    // The received-mail screen opens after the receive: give it a moment before the key, and
    // more on a loaded machine.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    Click(window, kShowKey);
    EXPECT_TRUE(e2e::WaitFor([&] { return registrations() == 2; }, 10000)) << room.ReadText("log/log_PC03.dat");
    EXPECT_TRUE(handset.Running());
}

}  // namespace
