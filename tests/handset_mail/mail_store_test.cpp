#include "mail/mail_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "mail_classroom.h"
#include "other_account.h"
#include "quilvane/errors.h"
#include "quilvane/locked_file.h"

namespace {

using handset::DeliveryRule;
using handset::OutgoingMail;

// The time every record below carries, stamped from the classroom clock.
const std::string kNow = "2026/12/17 9:05:07";

class MailStoreTest : public ::testing::Test, protected MailClassroom {
protected:
    handset::MailStore& store = mail.Store();
};

struct RuleCase {
    const char* address;
    DeliveryRule rule;
    std::vector<std::string> pc01Box;  // own mailbox afterwards
    std::vector<std::string> pc02Box;
    // Records of PC01's sent log afterwards.
    std::vector<std::string> sentLog;
};

// Where each record goes, one row per rule.
TEST_F(MailStoreTest, EachRuleWritesItsRecordsWhereTheyBelong) {
    // Spam list: only lines holding a separator become mails, appended after the spam prefix; the
    // heading-only line and the blank line give nothing, and the last line gives an empty subject.
    folder.WriteText("data/spam_Mail/spam_Mail.txt",
                     "当選#c#おめでとう#c#ございます\r\n見出しだけ\r\n\r\n#c#件名なし\r\n");
    // Prefix of a user's record: sender, IP and time; recipient, subject and body follow.
    const std::string user = "PC01#c#10.0.0.1#c#" + kNow;
    const std::string spam = "spam_Mail#c#10.0.0.1#c#" + kNow + "#c#PC01";
    // Registration replies into PC01's box with a fixed notice and logs the user's mail; Direct
    // writes one box and logs; Broadcast writes every box and logs the PC03 copy; Spam writes each
    // list mail to PC01 and logs the last; unknown addresses, including lowercase all and a path,
    // write nothing.
    const std::vector<RuleCase> cases = {
        {"send_Photo_Mail",
         DeliveryRule::Registration,
         {"send_Photo_Mail#c#10.0.0.1#c#" + kNow +
          "#c#PC01#c#写真が送信されませんでした#c#"
          "写真が送信されませんでした。\u3000このアドレスに、写真を返信してください。"},
         {},
         {user + "#c#send_Photo_Mail#c#件名#c#本文"}},
        {"PC02", DeliveryRule::Direct, {}, {user + "#c#PC02#c#件名#c#本文"}, {user + "#c#PC02#c#件名#c#本文"}},
        {"PC01", DeliveryRule::Direct, {user + "#c#PC01#c#件名#c#本文"}, {}, {user + "#c#PC01#c#件名#c#本文"}},
        {"All",
         DeliveryRule::Broadcast,
         {user + "#c#PC01#c#件名#c#本文"},
         {user + "#c#PC02#c#件名#c#本文"},
         {user + "#c#PC03#c#件名#c#本文"}},
        {"全員",
         DeliveryRule::Broadcast,
         {user + "#c#PC01#c#件名#c#本文"},
         {user + "#c#PC02#c#件名#c#本文"},
         {user + "#c#PC03#c#件名#c#本文"}},
        {"spam_Mail",
         DeliveryRule::Spam,
         {spam + "#c#当選#c#おめでとう#c#ございます", spam + "#c##c#件名なし"},
         {},
         {spam + "#c##c#件名なし"}},
        {"all", DeliveryRule::Unknown, {}, {}, {}},
        {"PC99", DeliveryRule::Unknown, {}, {}, {}},
        {"../mail_box/log_PC02", DeliveryRule::Unknown, {}, {}, {}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.address);
        // Each case starts from header-only files so records do not carry over.
        for (const char* file : {"data/mail_box/log_PC01.dat", "data/mail_box/log_PC02.dat",
                                 "data/mail_box/log_PC03.dat", "data/mail_log/log_PC01.dat"})
            folder.WriteBytes(file, "\r\n");
        EXPECT_EQ(store.Deliver(OutgoingMail{c.address, "件名", "本文", std::nullopt}).rule, c.rule);
        EXPECT_EQ(Records("data/mail_box/log_PC01.dat"), c.pc01Box);
        EXPECT_EQ(Records("data/mail_box/log_PC02.dat"), c.pc02Box);
        EXPECT_EQ(Records("data/mail_log/log_PC01.dat"), c.sentLog);
    }
}

TEST_F(MailStoreTest, BroadcastReachesEveryMailboxInNameOrder) {
    folder.WriteBytes("data/mail_box/log_PC10.dat", "\r\n");
    folder.WriteBytes("data/mail_box/log_Pc04.dat", "\r\n");
    // Addresses sort without regard to case: byte order would put Pc04 after PC10, since c comes
    // after C.
    EXPECT_EQ(store.Addresses(), (std::vector<std::string>{"PC01", "PC02", "PC03", "Pc04", "PC10"}));
    store.Deliver(OutgoingMail{"All", "s", "b", std::nullopt});
    for (const char* name : {"PC01", "PC02", "PC03", "Pc04", "PC10"}) {
        const auto records = Records(std::string("data/mail_box/log_") + name + ".dat");
        ASSERT_EQ(records.size(), 1u) << name;
        EXPECT_EQ(quilvane::ParseMailRecord(records[0])->recipient, name);
    }
    // The sender's log holds the copy for the mailbox the search returned last.
    EXPECT_EQ(quilvane::ParseMailRecord(Records("data/mail_log/log_PC01.dat").at(0))->recipient, "PC10");
}

TEST_F(MailStoreTest, BroadcastWithoutMailboxesLogsTheUsersRecord) {
    for (const char* name : {"PC01", "PC02", "PC03"})
        std::filesystem::remove(folder / (std::string("data/mail_box/log_") + name + ".dat"));
    // With no mailbox to write, the sender's log still gets the record addressed to All.
    EXPECT_EQ(store.Deliver(OutgoingMail{"All", "s", "b", std::nullopt}).rule, DeliveryRule::Broadcast);
    EXPECT_EQ(Records("data/mail_log/log_PC01.dat"),
              std::vector<std::string>{"PC01#c#10.0.0.1#c#" + kNow + "#c#All#c#s#c#b"});
}

TEST_F(MailStoreTest, MailboxesNamedLikePseudoAddressesTakeDirectMail) {
    folder.WriteBytes("data/mail_box/log_All.dat", "\r\n");
    folder.WriteBytes("data/mail_box/log_send_Photo_Mail.dat", "\r\n");
    // A mailbox named All turns the broadcast word into a direct address, reaching only that box.
    EXPECT_EQ(store.Deliver(OutgoingMail{"All", "s", "b", std::nullopt}).rule, DeliveryRule::Direct);
    EXPECT_EQ(Records("data/mail_box/log_All.dat").size(), 1u);
    EXPECT_TRUE(Records("data/mail_box/log_PC02.dat").empty());
    // The registration address answers whatever mailboxes exist.
    EXPECT_EQ(store.Deliver(OutgoingMail{"send_Photo_Mail", "s", "b", std::nullopt}).rule, DeliveryRule::Registration);
    EXPECT_TRUE(Records("data/mail_box/log_send_Photo_Mail.dat").empty());
}

TEST_F(MailStoreTest, RegistrationReplyNamesThePhotoCodeAndLinksToTheProfileForm) {
    // PC01's snapshot, which Deliver copies to the store under the name the mail gives.
    folder.WriteBytes("data/tmp_photo/PC01.jpg", "JPEG");
    store.Deliver(OutgoingMail{"send_Photo_Mail", "s", "b", std::string("PC0190507.jpg")});
    const auto reply = quilvane::ParseMailRecord(Records("data/mail_box/log_PC01.dat").at(0));
    EXPECT_EQ(reply->sender, "send_Photo_Mail");
    EXPECT_EQ(reply->recipient, "PC01");
    EXPECT_EQ(reply->subject, "写真を登録しました");
    EXPECT_EQ(reply->body,
              "「PC0190507」で写真を登録しました。プロフの作成はhttp://quilvane.invalid/"
              "prof_write.htmlから。下の「表示」をクリックしてください↓");
    // The log record appends {Photo} and the photo name to the body, and the reply names the code
    // without .jpg.
    EXPECT_EQ(Records("data/mail_log/log_PC01.dat"),
              std::vector<std::string>{"PC01#c#10.0.0.1#c#" + kNow + "#c#send_Photo_Mail#c#s#c#b{Photo}PC0190507.jpg"});
    EXPECT_EQ(folder.ReadBytes("data/mail_photo/PC0190507.jpg"), "JPEG");
}

TEST_F(MailStoreTest, PhotoIsCopiedOnceAndNeverReplaced) {
    folder.WriteBytes("data/tmp_photo/PC01.jpg", "FIRST");
    // The copy happens before routing, even for an address that reaches no mailbox.
    store.Deliver(OutgoingMail{"PC99", "s", "b", std::string("PC0190507.jpg")});  // unknown: still copied
    EXPECT_EQ(folder.ReadBytes("data/mail_photo/PC0190507.jpg"), "FIRST");
    folder.WriteBytes("data/tmp_photo/PC01.jpg", "SECOND");
    store.Deliver(OutgoingMail{"PC02", "s", "b", std::string("PC0190507.jpg")});
    // A photo already in the store is kept, so the second snapshot is not written and the store
    // holds one file.
    EXPECT_EQ(folder.ReadBytes("data/mail_photo/PC0190507.jpg"), "FIRST");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "data/mail_photo"), {}), 1);
}

// A mail never names a photo that is not in the store: when the photo cannot be stored, the
// send fails saying why, and no mailbox nor log has the mail.
TEST_F(MailStoreTest, APhotoThatCannotBeStoredFailsTheSend) {
    const struct {
        const char* label;
        void (*spoil)(fakes::TempFolder&);
    } kCases[] = {
        {"no snapshot", [](fakes::TempFolder& f) { std::filesystem::remove(f / "data/tmp_photo/PC01.jpg"); }},
        {"store not writable", [](fakes::TempFolder& f) { ::chmod((f / "data/mail_photo").c_str(), 0555); }},
        {"no store", [](fakes::TempFolder& f) { std::filesystem::remove_all(f / "data/mail_photo"); }},
    };
    // Each spoiling gets a fresh classroom and each rule is tried, so every rule must fail before
    // writing when the snapshot is missing, the store is read-only or the store is gone.
    for (const auto& c : kCases) {
        MailClassroom room;
        room.folder.WriteBytes("data/tmp_photo/PC01.jpg", "JPEG");
        fakes::OpenToEveryone(room.folder.path());
        c.spoil(room.folder);
        const fakes::OtherAccount pupil;  // root would write a read-only store all the same
        for (const char* address : {"PC02", "All", "send_Photo_Mail"}) {
            try {
                room.mail.Store().Deliver(OutgoingMail{address, "s", "b", std::string("PC0100000.jpg")});
                ADD_FAILURE() << c.label << " " << address << ": sent naming a photo that is not there";
            } catch (const quilvane::IoError& e) {
                EXPECT_NE(std::string(e.what()).find("写真を保存できなかった"), std::string::npos) << e.what();
            }
        }
        // Every box and the log keep only their header line.
        for (const char* file : {"data/mail_box/log_PC01.dat", "data/mail_box/log_PC02.dat", "data/mail_log/log_PC01.dat"})
            EXPECT_EQ(room.folder.ReadBytes(file), "\r\n") << c.label << " " << file;
    }
}

// Pupils on their own accounts share the folders through one group: what a handset makes there,
// whatever its umask, the other pupils' handsets may write (a photo stored aside and linked into
// place, a mailbox made again after a clearing).
TEST_F(MailStoreTest, WhatTheHandsetMakesInTheClassFoldersTheClassMayWrite) {
    // A umask of 022 would leave new files without group write; the setgid folders with mode 02770
    // and the expected 0660 show the store grants group write itself.
    const mode_t saved = ::umask(022);
    for (const char* sub : {"data/mail_photo", "data/mail_box"}) ASSERT_EQ(::chmod((folder / sub).c_str(), 02770), 0);
    // Removing the own mailbox makes the registration reply create it afresh.
    std::filesystem::remove(folder / "data/mail_box/log_PC01.dat");
    folder.WriteBytes("data/tmp_photo/PC01.jpg", "JPEG");
    store.Deliver(OutgoingMail{"send_Photo_Mail", "s", "b", std::string("PC0190507.jpg")});
    ::umask(saved);
    for (const char* file : {"data/mail_photo/PC0190507.jpg", "data/mail_box/log_PC01.dat"}) {
        struct stat st {};
        ASSERT_EQ(::stat((folder / file).c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 07777, 0660u) << file;
    }
}

TEST_F(MailStoreTest, OwnFilesComeBackAfterAClearingButNoOtherMailboxIsCreated) {
    std::filesystem::remove(folder / "data/mail_box/log_PC01.dat");
    std::filesystem::remove(folder / "data/mail_log/log_PC01.dat");
    std::filesystem::remove(folder / "data/mail_box/log_PC02.dat");
    // PC02's mailbox is gone, so the address is unknown and its mailbox is not recreated.
    EXPECT_EQ(store.Deliver(OutgoingMail{"PC02", "s", "b", std::nullopt}).rule, DeliveryRule::Unknown);
    EXPECT_FALSE(folder.Exists("data/mail_box/log_PC02.dat"));
    // Registration recreates PC01's mailbox with its header line and the sent log with the user's
    // record.
    EXPECT_EQ(store.Deliver(OutgoingMail{"send_Photo_Mail", "s", "b", std::nullopt}).rule, DeliveryRule::Registration);
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat").substr(0, 2), "\r\n");
    EXPECT_EQ(Records("data/mail_box/log_PC01.dat").size(), 1u);
    EXPECT_EQ(Records("data/mail_log/log_PC01.dat").size(), 1u);
}

TEST_F(MailStoreTest, MissingSpamListIsAnErrorAfterWhichNothingWasWritten) {
    // Without a spam list file the send throws before writing the box or the log.
    EXPECT_THROW(store.Deliver(OutgoingMail{"spam_Mail", "s", "b", std::nullopt}).rule, quilvane::IoError);
    EXPECT_TRUE(Records("data/mail_box/log_PC01.dat").empty());
    EXPECT_TRUE(Records("data/mail_log/log_PC01.dat").empty());
}

TEST_F(MailStoreTest, TakingTheMailboxLeavesWhatDoesNotFitAndDropsOnlyLinesWithoutRecord) {
    // Records are lines holding #c#; the line without one is dropped when the file is rewritten.
    folder.WriteBytes("data/mail_box/log_PC01.dat", "\r\nA#c#1\r\nno record\r\nB#c#2\r\nC#c#3\r\n");
    // A limit of 2 takes A and B and leaves C in the file after the header.
    const auto first = store.TakeMailbox(2).records;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].sender, "A");
    EXPECT_EQ(first[1].sender, "B");
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\nC#c#3\r\n");
    EXPECT_EQ(store.TakeMailbox(5).records.at(0).sender, "C");
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\n");
    // Missing means empty, and the file comes back.
    std::filesystem::remove(folder / "data/mail_box/log_PC01.dat");
    // A missing mailbox yields no records and is recreated as its header line.
    EXPECT_TRUE(store.TakeMailbox(5).records.empty());
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\n");
}

// A sender killed midway leaves a torn last line: it is no mail and is never delivered cut. It
// stays at the end until the next append cuts it, and the mail after it arrives whole.
TEST_F(MailStoreTest, ATornLastLineIsNoMailAndTheNextAppendCutsIt) {
    folder.WriteBytes("data/mail_box/log_PC01.dat",
                      "\r\nA#c#1#c#t#c#PC01#c#s#c#whole\r\nB#c#2#c#t#c#PC01#c#s#c#cut sh");
    const auto taken = store.TakeMailbox(5).records;
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].body, "whole");
    // The torn tail stays in place behind the header.
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\nB#c#2#c#t#c#PC01#c#s#c#cut sh");
    // The append cuts the torn tail before writing, so only C is taken next.
    quilvane::AppendLine(folder.File("data/mail_box/log_PC01.dat"), "C#c#3#c#t#c#PC01#c#s#c#next");
    const auto next = store.TakeMailbox(5).records;
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].sender, "C");
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\n");
}

// The teacher's clearing deletes the mailbox while the poll waits for its lock: the poll takes
// nothing, fails nothing, and the mailbox is back as its one empty line.
TEST_F(MailStoreTest, AMailboxClearedWhileThePollWaitsComesBackEmpty) {
    folder.WriteBytes("data/mail_box/log_PC01.dat", "\r\nA#c#1#c#t#c#PC01#c#s#c#cleared\r\n");
    // Holds the mailbox lock so the poll started next blocks on it.
    auto clearing = std::make_unique<quilvane::LockedFile>(folder.File("data/mail_box/log_PC01.dat"),
                                                           quilvane::LockedFile::Mode::Read);
    std::future<handset::TakenMail> poll = std::async(std::launch::async, [this] { return store.TakeMailbox(5); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the poll waits for the lock
    // Deleted while the lock is still held, then released.
    std::filesystem::remove(folder / "data/mail_box/log_PC01.dat");
    clearing.reset();
    EXPECT_TRUE(poll.get().records.empty());
    // The poll recreates the mailbox after finding it gone.
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\n");
}

}  // namespace
