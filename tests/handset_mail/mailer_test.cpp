#include "mail/mailer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mail_classroom.h"
#include "quilvane/errors.h"
#include "quilvane/file_bounds.h"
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

// Mail lines as other handsets appended them, then empty lines, to exactly `room` bytes short
// of the records' bound; returns how many mails.
std::size_t FillUpTo(fakes::TempFolder& folder, const std::string& relative, std::size_t room) {
    const std::string line = "PC09#c#10.0.0.9#c#2026/12/17 8:00:00#c#PC01#c#before#c#" + std::string(16000, 'x');
    const std::size_t target = quilvane::BoundOf(quilvane::FileKind::Records).bytes - room;
    std::string bytes = "\r\n";
    std::size_t count = 0;
    for (; bytes.size() + line.size() + 2 + 3 <= target; ++count) bytes += line + "\r\n";
    std::size_t rest = target - bytes.size();  // at least 3
    if (rest % 2 != 0) {
        bytes += " \r\n";
        rest -= 3;
    }
    for (; rest > 0; rest -= 2) bytes += "\r\n";
    folder.WriteBytes(relative, bytes);
    return count;
}

// The mail lines of a file as it holds them, without decoding them.
std::vector<std::string> RawRecords(const fakes::TempFolder& folder, const std::string& relative) {
    std::vector<std::string> records;
    std::istringstream lines(folder.ReadBytes(relative));
    for (std::string line; std::getline(lines, line);)
        if (line.find("#c#") != std::string::npos) records.push_back(line);
    return records;
}

// Sends fill a mailbox to its bound: every mail reported sent is in it whole, and the poll
// takes the mails without cutting any off. The send that would pass the bound is refused as
// any mail that cannot go out: it says the mailbox is full and the fields keep the mail.
TEST_F(MailerTest, AMailboxFilledToItsBoundRefusesTheNextMailAndLosesNone) {
    const std::size_t before = FillUpTo(folder, "data/mail_box/log_PC01.dat", 40000);  // two mails' room
    std::string refusal;
    int sent = 0;
    for (; sent < 10 && refusal.empty(); ++sent) {
        Compose("PC01", "mail " + std::to_string(sent), std::string(15000, 'y'));
        try {
            mailer.SendMail();
        } catch (const quilvane::IoError& e) {
            refusal = e.what();
        }
    }
    --sent;
    EXPECT_EQ(sent, 2);
    EXPECT_NE(refusal.find(folder.File("data/mail_box/log_PC01.dat").Full() + ": full"), std::string::npos)
        << refusal;
    EXPECT_EQ(screen.Text(MailWidget::SubjectField), "mail 2");
    EXPECT_EQ(outbox.Count(), 2);
    EXPECT_EQ(Records("data/mail_log/log_PC01.dat").size(), 2u);

    // An inbox with room for ten: the rest waits in the mailbox.
    while (inbox.Room() > 10) inbox.Add({"PC09", "2026/12/17 8:00:00", "old", "old"});
    EXPECT_NO_THROW(mailer.ReceiveMail());
    ASSERT_EQ(inbox.Room(), 0);
    const std::vector<std::string> waiting = RawRecords(folder, "data/mail_box/log_PC01.dat");
    EXPECT_EQ(10 + waiting.size(), before + 2);
    ASSERT_GE(waiting.size(), 2u);
    EXPECT_NE(waiting[waiting.size() - 2].find("#c#mail 0#c#"), std::string::npos);
    EXPECT_NE(waiting.back().find("#c#mail 1#c#"), std::string::npos);
}

// A broadcast goes on past mailboxes it cannot serve: held by another program's lock, full,
// or with a second name (a hard link a pupil made). When it reached any, it is sent (a second
// send would give those a second copy) and the missed ones are named with why; when it reached
// none, nothing went out and the send fails whole.
TEST_F(MailerTest, ABroadcastGoesOnPastAMailboxItCannotServeAndNamesItAfterwards) {
    enum class Spoilt { Held, Full, SecondName };
    const struct {
        std::vector<std::pair<std::string, Spoilt>> spoilt;
        bool sent;
    } cases[] = {
        {{{"PC02", Spoilt::Held}}, true},
        {{{"PC02", Spoilt::Full}}, true},
        {{{"PC03", Spoilt::SecondName}}, true},
        {{{"PC01", Spoilt::Held}, {"PC02", Spoilt::Full}, {"PC03", Spoilt::SecondName}}, false},
    };
    const char* const why[] = {"in use by another program", ": full", ": the file has another name"};
    for (const auto& c : cases) {
        std::filesystem::remove(folder / "outside.dat");
        for (const char* name : {"PC01", "PC02", "PC03"})
            folder.WriteBytes("data/mail_box/log_" + std::string(name) + ".dat", "\r\n");
        std::vector<std::unique_ptr<quilvane::LockedFile>> locks;
        std::vector<std::string> held;
        for (const auto& [name, spoilt] : c.spoilt) {
            const std::string box = "data/mail_box/log_" + name + ".dat";
            held.push_back(name);
            if (spoilt == Spoilt::Held)
                locks.push_back(
                    std::make_unique<quilvane::LockedFile>(folder.File(box), quilvane::LockedFile::Mode::Append));
            if (spoilt == Spoilt::Full) FillUpTo(folder, box, 10);
            if (spoilt == Spoilt::SecondName) std::filesystem::create_hard_link(folder / box, folder / "outside.dat");
        }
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
            const bool missed = std::find(held.begin(), held.end(), name) != held.end();
            const std::size_t records = RawRecords(folder, "data/mail_box/log_" + std::string(name) + ".dat").size();
            if (!missed) {
                EXPECT_EQ(records, 1u) << name;
            }
            EXPECT_EQ(message.find("mail_box/log_" + std::string(name) + ".dat") != std::string::npos, missed)
                << message;
        }
        for (const auto& [name, spoilt] : c.spoilt)
            EXPECT_NE(message.find("mail_box/log_" + name + ".dat" + (spoilt == Spoilt::Held ? ": " : "") +
                                   why[static_cast<int>(spoilt)]),
                      std::string::npos)
                << message;
        if (folder.Exists("outside.dat")) {
            EXPECT_EQ(folder.ReadBytes("outside.dat"), "\r\n");
        }
        EXPECT_EQ(message.rfind(handset::kBroadcastUndelivered, 0), 0u) << message;
        EXPECT_EQ(screen.Text(MailWidget::BodyField), c.sent ? "" : "本文");
        EXPECT_EQ(outbox.Count(), rows + (c.sent ? 1 : 0));
        EXPECT_EQ(LogActions().size(), logged + (c.sent ? 1 : 0));
        EXPECT_EQ(screen.IsShown(MailWidget::SendNotice), c.sent);
    }
}

}  // namespace
