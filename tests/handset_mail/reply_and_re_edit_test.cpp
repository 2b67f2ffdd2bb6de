#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail_classroom.h"
#include "shell/phone_shell.h"

namespace {

using handset::MailWidget;
using handset::ViewMode;

// The shell's mail key on the real mail screens: the received- and sent-mail screens show a
// mail, the key opens the new-mail screen with it.
class ReplyAndReEditTest : public ::testing::Test, protected MailClassroom {
protected:
    void OpenBox(int menuItem, int listItem) {
        state.viewMode = ViewMode::MailMenu;
        mail.Views().ShowMailMenu();
        screen.Select(menuItem);
        mail.Views().ChooseListRow();
        screen.Select(listItem);
        mail.Views().ChooseListRow();
    }

    handset::PhoneShell shell{state, paths, handsetScreen, screen, browser, mail};
};

TEST_F(ReplyAndReEditTest, ReplyAndReEditKeepTheBodyTheMailScreenShowed) {
    folder.WriteBytes("data/mail_photo/PC0290000.jpg", "photo of PC02");
    mail.Inbox().Add({"PC02", "2026/12/17 9:00:00", "写真", "見てね{Photo}PC0290000.jpg"});
    mail.Inbox().Add({"PC03", "2026/12/17 9:01:00", "こんにちは", "元気？"});
    mail.Outbox().Add({"PC03", "2026/12/17 9:02:00", "宿題", "明日まで\r\nお願いします"});

    OpenBox(0, 1);  // the older mail, with its photo
    ASSERT_EQ(screen.Text(MailWidget::BodyField), "見てね");
    shell.MailKeyAction();
    EXPECT_EQ(state.viewMode, ViewMode::Compose);
    EXPECT_EQ(screen.Caption(MailWidget::Title), "新規メール作成 PC01");
    EXPECT_EQ(screen.Text(MailWidget::AddressBox), "PC02");
    EXPECT_EQ(screen.Text(MailWidget::SubjectField), "Re:写真");
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "見てね");
    EXPECT_TRUE(screen.IsShown(MailWidget::PhotoPanel));
    // The reply goes out with that body and that photo.
    shell.MailKeyAction();
    EXPECT_EQ(
        Records("data/mail_box/log_PC02.dat"),
        std::vector<std::string>{"PC01#c#10.0.0.1#c#2026/12/17 9:05:07#c#PC02#c#Re:写真#c#見てね{Photo}PC0290000.jpg"});

    OpenBox(1, 1);  // below the reply just sent
    ASSERT_EQ(screen.Text(MailWidget::BodyField), "明日まで\r\nお願いします");
    shell.MailKeyAction();
    EXPECT_EQ(state.viewMode, ViewMode::Compose);
    EXPECT_EQ(screen.Text(MailWidget::AddressBox), "PC03");
    EXPECT_EQ(screen.Text(MailWidget::SubjectField), "宿題");
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "明日まで\r\nお願いします");
    EXPECT_FALSE(screen.IsShown(MailWidget::PhotoPanel));
}

// A mail arrives while the received-mail screen is open and the pupil clicks before the list
// is rebuilt: the reply answers the mail the click showed.
TEST_F(ReplyAndReEditTest, ReplyAfterAClickDuringAnArrivalAnswersTheShownMail) {
    mail.Inbox().Add({"PC02", "2026/12/17 9:00:00", "一通目", "本文一"});
    mail.Inbox().Add({"PC03", "2026/12/17 9:01:00", "二通目", "本文二"});
    OpenBox(0, 0);
    Deliver("data/mail_box/log_PC01.dat", "PC04#c#ip#c#2026/12/17 9:02:00#c#PC01#c#三通目#c#本文三");
    mail.Delivery().ReceiveMail();
    ASSERT_EQ(screen.listItems, (std::vector<std::string>{"二通目", "一通目"}));

    screen.Select(1);
    mail.Views().ChooseListRow();
    ASSERT_EQ(screen.Text(MailWidget::BodyField), "本文二");
    shell.MailKeyAction();
    EXPECT_EQ(screen.Text(MailWidget::AddressBox), "PC03");
    EXPECT_EQ(screen.Text(MailWidget::SubjectField), "Re:二通目");
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "本文二");
}

}  // namespace
