#include "mail/mailer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mail_classroom.h"
#include "quilvane/errors.h"
#include "quilvane/locked_file.h"

namespace {

using handset::MailWidget;

class MailerTest : public ::testing::Test, protected MailClassroom {
protected:
    handset::Mailer& mailer = mail.Delivery();
    handset::MailTable& inbox = mail.Inbox();
    handset::MailTable& outbox = mail.Outbox();

    // Takes a snapshot on the new-mail screen, as the camera key twice does; the clock names it.
    void AttachPhoto(const std::string& name) {
        camera.present = true;
        mail.Views().ConnectCamera();
        state.viewMode = handset::ViewMode::MailMenu;
        mail.Views().ShowMailMenu();
        screen.Select(2);
        mail.Views().ChooseListRow();
        mail.Views().DeleteMailOrCapture();
        mail.Views().DeleteMailOrCapture();
        ASSERT_EQ(mail.SelectedMailPhoto(), name);
        ASSERT_TRUE(screen.IsShown(MailWidget::PhotoPanel));
    }
};

TEST_F(MailerTest, SendClearsTheFieldsAddsAnOutboxRowStartsTheNoticeAndLogs) {
    Compose("PC02", "件名", "一行目\n二行目");
    mailer.SendMail();
    EXPECT_EQ(Records("data/mail_box/log_PC02.dat").at(0),
              "PC01#c#10.0.0.1#c#2026/12/17 9:05:07#c#PC02#c#件名#c#一行目{BR}二行目");
    ASSERT_EQ(outbox.Count(), 1);
    EXPECT_EQ(outbox.Row(0).party, "PC02");
    EXPECT_EQ(outbox.Row(0).body, "一行目\n二行目");
    for (MailWidget w : {MailWidget::AddressBox, MailWidget::SubjectField, MailWidget::BodyField})
        EXPECT_EQ(screen.Text(w), "");
    EXPECT_EQ(screen.Caption(MailWidget::SendNotice), "メール送信中");
    EXPECT_TRUE(screen.IsShown(MailWidget::SendNotice));
    EXPECT_TRUE(screen.noticeTimer);
    EXPECT_EQ(LogActions(), std::vector<std::string>{"メール送信"});

    // Second 1 keeps the text, second 2 says it was sent, second 3 ends the notice.
    mailer.NoticeTick();
    EXPECT_EQ(screen.Caption(MailWidget::SendNotice), "メール送信中");
    mailer.NoticeTick();
    EXPECT_EQ(screen.Caption(MailWidget::SendNotice), "送信しました");
    EXPECT_TRUE(screen.IsShown(MailWidget::SendNotice));
    mailer.NoticeTick();
    EXPECT_FALSE(screen.IsShown(MailWidget::SendNotice));
    EXPECT_FALSE(screen.noticeTimer);
    EXPECT_FALSE(mailer.NoticeRunning());
}

TEST_F(MailerTest, EmptyOrUnknownAddressSendsNothingAndKeepsTheFields) {
    for (const char* address : {"", "PC99"}) {
        Compose(address, "件名", "本文");
        mailer.SendMail();
        EXPECT_EQ(screen.Text(MailWidget::SubjectField), "件名") << address;
        EXPECT_EQ(outbox.Count(), 0);
        EXPECT_FALSE(screen.noticeTimer);
    }
    EXPECT_TRUE(LogActions().empty());
    EXPECT_TRUE(Records("data/mail_log/log_PC01.dat").empty());
}

TEST_F(MailerTest, EmptyAddressCopiesNoPhoto) {
    folder.WriteBytes("data/tmp_photo/PC01.jpg", "JPEG");
    AttachPhoto("PC0190507.jpg");
    Compose("", "件名", "本文");
    mailer.SendMail();
    EXPECT_FALSE(folder.Exists("data/mail_photo/PC0190507.jpg"));
}

TEST_F(MailerTest, PhotoTravelsWithTheMailButNotWithTheSpamRequest) {
    folder.WriteText("data/spam_Mail/spam_Mail.txt", "当選#c#おめでとう\r\n");
    folder.WriteBytes("data/tmp_photo/PC01.jpg", "JPEG");
    AttachPhoto("PC0190507.jpg");
    Compose("PC02", "写真", "見て");
    mailer.SendMail();
    EXPECT_EQ(outbox.Row(0).body, "見て{Photo}PC0190507.jpg");
    EXPECT_NE(Records("data/mail_box/log_PC02.dat").at(0).find("#c#見て{Photo}PC0190507.jpg"), std::string::npos);
    Compose("spam_Mail", "登録", "送ります");
    mailer.SendMail();
    EXPECT_EQ(outbox.Row(1).body, "送ります");
    EXPECT_EQ(LogActions(), (std::vector<std::string>{"写真つきメール送信", "メール送信"}));
    // A photo panel that is hidden attaches nothing.
    screen.shown[MailWidget::PhotoPanel] = false;
    Compose("PC02", "s", "b");
    mailer.SendMail();
    EXPECT_EQ(outbox.Row(2).body, "b");
}

TEST_F(MailerTest, ReceiveMovesRecordsLogsEachAndStartsOneVibration) {
    Deliver("data/mail_box/log_PC01.dat", "PC02#c#10.0.0.2#c#2026/12/17 9:00:00#c#PC01#c#件#c#名#c#本#c#文{BR}続き");
    Deliver("data/mail_box/log_PC01.dat", "PC03#c#10.0.0.3#c#2026/12/17 9:01:00#c#PC01#c#写真#c#{Photo}PC0390000.jpg");
    mailer.ReceiveMail();
    ASSERT_EQ(inbox.Count(), 2);
    EXPECT_EQ(inbox.Row(0).party, "PC02");
    EXPECT_EQ(inbox.Row(0).dateTime, "2026/12/17 9:00:00");
    EXPECT_EQ(inbox.Row(0).subject, "件");
    EXPECT_EQ(inbox.Row(0).body, "名#c#本#c#文\n続き");
    EXPECT_EQ(inbox.Row(1).body, "{Photo}PC0390000.jpg");
    EXPECT_EQ(LogActions(), (std::vector<std::string>{"メール受信", "写真つきメール受信"}));
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\n");
    EXPECT_TRUE(screen.vibrationTimer);

    // Right after, only the empty line is there: no row, no vibration, the file is kept.
    screen.vibrationTimer = false;
    mailer.ReceiveMail();
    EXPECT_EQ(inbox.Count(), 2);
    EXPECT_FALSE(screen.vibrationTimer);
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\n");
}

TEST_F(MailerTest, SpamRequestArrivesAtTheNextReceive) {
    folder.WriteText("data/spam_Mail/spam_Mail.txt", "一#c#A\r\n二#c#B\r\nただの行\r\n三#c#C\r\n");
    Compose("spam_Mail", "会員登録します", "メールを送ります");
    mailer.SendMail();
    mailer.RefreshAddressesAndReceive();
    ASSERT_EQ(inbox.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(inbox.Row(i).party, "spam_Mail");
    EXPECT_EQ(inbox.Row(2).subject, "三");
    EXPECT_EQ(LogActions(), (std::vector<std::string>{"メール送信", "メール受信", "メール受信", "メール受信"}));
    EXPECT_EQ(screen.addressItems, (std::vector<std::string>{"PC01", "PC02", "PC03"}));
}

TEST_F(MailerTest, FullInboxLeavesTheRestInTheMailboxUntilRowsAreDeleted) {
    for (int i = 0; i < handset::MailTable::kCapacity - 1; ++i) inbox.Add({"PC02", "d", "old", "b"});
    for (const char* s : {"a", "b", "c"})
        Deliver("data/mail_box/log_PC01.dat", std::string("PC02#c#ip#c#d#c#PC01#c#") + s + "#c#x");
    mailer.ReceiveMail();
    EXPECT_EQ(inbox.Count(), handset::MailTable::kCapacity);
    EXPECT_EQ(inbox.Row(2000).subject, "a");
    EXPECT_EQ(Records("data/mail_box/log_PC01.dat").size(), 2u);
    mailer.ReceiveMail();
    EXPECT_EQ(Records("data/mail_box/log_PC01.dat").size(), 2u);
    inbox.Delete(0);
    inbox.Delete(0);
    mailer.ReceiveMail();
    EXPECT_EQ(inbox.Row(1999).subject, "b");
    EXPECT_EQ(inbox.Row(2000).subject, "c");
    EXPECT_TRUE(Records("data/mail_box/log_PC01.dat").empty());
}

TEST_F(MailerTest, FullOutboxStillSends) {
    for (int i = 0; i < handset::MailTable::kCapacity; ++i) outbox.Add({"PC02", "d", "old", "b"});
    Compose("PC02", "new", "b");
    mailer.SendMail();
    EXPECT_EQ(Records("data/mail_box/log_PC02.dat").size(), 1u);
    EXPECT_EQ(outbox.Count(), handset::MailTable::kCapacity);
    EXPECT_EQ(outbox.Row(2000).subject, "old");
    EXPECT_EQ(LogActions(), std::vector<std::string>{"メール送信"});
}

TEST_F(MailerTest, VibrationShakesAroundItsStartPositionAndEndsThere) {
    screen.left = 500;
    screen.top = 100;
    Deliver("data/mail_box/log_PC01.dat", "PC02#c#ip#c#d#c#PC01#c#s#c#b");
    mailer.ReceiveMail();
    for (int i = 0; i < 8; ++i) mailer.VibrationTick();
    const std::vector<std::pair<int, int>> round = {{515, 85}, {500, 100}, {485, 115}, {500, 100},
                                                    {485, 85}, {500, 100}, {515, 115}, {500, 100}};
    EXPECT_EQ(screen.moves, round);
    EXPECT_EQ(screen.Caption(MailWidget::SendNotice), "メールを受信しました");

    // A receive during the vibration restarts it around the same home, not the moved place.
    mailer.VibrationTick();
    Deliver("data/mail_box/log_PC01.dat", "PC02#c#ip#c#d#c#PC01#c#s#c#b");
    mailer.ReceiveMail();
    screen.moves.clear();
    for (int i = 0; i < handset::Mailer::kVibrationTicks; ++i) mailer.VibrationTick();
    EXPECT_EQ(screen.moves.size(), 32u);
    EXPECT_EQ(screen.moves.front(), std::make_pair(515, 85));
    EXPECT_EQ(screen.moves.back(), std::make_pair(500, 100));
    EXPECT_FALSE(screen.vibrationTimer);
    EXPECT_FALSE(screen.IsShown(MailWidget::SendNotice));
}

TEST_F(MailerTest, AFailingLogAppendNeverDeliversTheSameMailTwice) {
    // A folder where the log file should be makes every log append fail.
    std::filesystem::remove(folder / "data/log/log_PC01.dat");
    folder.MakeFolder("data/log/log_PC01.dat");
    Deliver("data/mail_box/log_PC01.dat", "PC02#c#ip#c#d#c#PC01#c#s#c#b");
    EXPECT_ANY_THROW(mailer.ReceiveMail());
    EXPECT_EQ(inbox.Count(), 1);
    EXPECT_NO_THROW(mailer.ReceiveMail());
    EXPECT_EQ(inbox.Count(), 1);
}

TEST_F(MailerTest, TypedTokensArriveAsTheTextThatWasTyped) {
    // A typed line-break token and photo token stay text: one line, no photo, priced as a
    // plain mail; the real line break still arrives as one.
    Compose("PC01", "題{BR}", "one{BR}two\n{Photo}PC0190507.jpg");
    mailer.SendMail();
    EXPECT_EQ(LogActions(), std::vector<std::string>{"メール送信"});
    EXPECT_EQ(outbox.Row(0).body, "one｛BR｝two\n｛Photo｝PC0190507.jpg");
    mailer.ReceiveMail();
    ASSERT_EQ(inbox.Count(), 1);
    EXPECT_EQ(inbox.Row(0).subject, "題｛BR｝");
    EXPECT_EQ(inbox.Row(0).body, "one｛BR｝two\n｛Photo｝PC0190507.jpg");
    EXPECT_EQ(LogActions(), (std::vector<std::string>{"メール送信", "メール受信"}));
}

TEST_F(MailerTest, AMailboxWhoseEmptyingFailsMidwayStillDeliversEveryRecordItTook) {
    Deliver("data/mail_box/log_PC01.dat", "PC02#c#ip#c#d#c#PC01#c#one#c#b");
    Deliver("data/mail_box/log_PC01.dat", "PC03#c#ip#c#d#c#PC01#c#two#c#b");
    // In a child process every file write beyond the first byte fails from here on, as on a
    // disk that fills up: the emptying of the mailbox breaks off after it has begun.
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit { 1, 1 };
        setrlimit(RLIMIT_FSIZE, &limit);
        bool reported = false;
        try {
            mailer.ReceiveMail();
        } catch (const quilvane::IoError&) {
            reported = true;
        }
        const bool delivered = inbox.Count() == 2 && inbox.Row(0).subject == "one" && inbox.Row(1).subject == "two";
        _exit(reported && delivered ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the records were not in the inbox, or no failure was reported";
}

// The mail reached its recipient; only the sender's own record of it is missing (here the
// sent-mail log cannot be written). Reporting a failed send would invite a second copy: the
// send completes, and only the log's failure is reported.
TEST_F(MailerTest, AMailThatWentOutButCouldNotBeLoggedIsSentAndOnlyTheLogFailureIsReported) {
    std::filesystem::remove(folder / "data/mail_log/log_PC01.dat");
    folder.MakeFolder("data/mail_log/log_PC01.dat");  // stands in for a full disk: no append works
    for (const char* address : {"PC02", "All"}) {
        Compose(address, "件名", "本文");
        try {
            mailer.SendMail();
            ADD_FAILURE() << address << ": the log's failure was not reported";
        } catch (const quilvane::IoError& e) {
            EXPECT_NE(std::string(e.what()).find("mail_log/log_PC01.dat"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Records("data/mail_box/log_PC02.dat").size(), address == std::string("PC02") ? 1u : 2u);
        EXPECT_EQ(screen.Text(MailWidget::AddressBox), "") << address;
        EXPECT_TRUE(screen.IsShown(MailWidget::SendNotice)) << address;
    }
    EXPECT_EQ(outbox.Count(), 2);
    EXPECT_EQ(LogActions(), (std::vector<std::string>{"メール送信", "メール送信"}));
}

// A broadcast goes on past mailboxes it cannot serve (held by another program's lock here).
// When it reached any, it is sent (a second send would give those a second copy) and the
// missed ones are named; when it reached none, nothing went out and the send fails whole.
TEST_F(MailerTest, ABroadcastGoesOnPastAHeldMailboxAndNamesItAfterwards) {
    const struct {
        std::vector<std::string> held;
        bool sent;
    } cases[] = {{{"PC02"}, true}, {{"PC01", "PC02", "PC03"}, false}};
    for (const auto& c : cases) {
        for (const char* name : {"PC01", "PC02", "PC03"})
            folder.WriteBytes("data/mail_box/log_" + std::string(name) + ".dat", "\r\n");
        std::vector<std::unique_ptr<quilvane::LockedFile>> locks;
        for (const std::string& name : c.held)
            locks.push_back(std::make_unique<quilvane::LockedFile>(folder.File("data/mail_box/log_" + name + ".dat"),
                                                                   quilvane::LockedFile::Mode::Append));
        screen.SetShown(MailWidget::SendNotice, false);
        const int rows = outbox.Count();
        const std::size_t logged = LogActions().size();
        Compose("All", "件名", "本文");
        std::string message;
        try {
            mailer.SendMail();
        } catch (const quilvane::IoError& e) {
            message = e.what();
        }
        locks.clear();
        for (const char* name : {"PC01", "PC02", "PC03"}) {
            const bool held = std::find(c.held.begin(), c.held.end(), name) != c.held.end();
            EXPECT_EQ(Records("data/mail_box/log_" + std::string(name) + ".dat").size(), held ? 0u : 1u) << name;
            EXPECT_EQ(message.find("mail_box/log_" + std::string(name) + ".dat") != std::string::npos, held) << message;
        }
        EXPECT_EQ(message.rfind(handset::kBroadcastUndelivered, 0), 0u) << message;
        EXPECT_EQ(screen.Text(MailWidget::BodyField), c.sent ? "" : "本文");
        EXPECT_EQ(outbox.Count(), rows + (c.sent ? 1 : 0));
        EXPECT_EQ(LogActions().size(), logged + (c.sent ? 1 : 0));
        EXPECT_EQ(screen.IsShown(MailWidget::SendNotice), c.sent);
    }
}

}  // namespace
