#include <gtest/gtest.h>

#include <string>

#include "quilvane/mail_record.h"
#include "mail/mailer.h"
#include "mail_classroom.h"
#include "quilvane/errors.h"
#include "tiny_disk.h"
#include "text_lines.h"

namespace {

using handset::MailWidget;

// The class's mail folder on a disk of a few pages that the test fills up.
class FullDiskMail : public ::testing::Test, protected MailClassroom {
protected:
    void SetUp() override {
        if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
        Furnish();
    }
    // The file's first line is the empty one, and every other line is one whole mail.
    void ExpectWholeRecordsOnly(const std::string& relative, std::size_t records) const {
        const std::string bytes = folder.ReadBytes(relative);
        ASSERT_EQ(bytes.substr(0, 2), "\r\n") << relative;
        ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << relative;
        const std::vector<std::string> lines = fakes::Lines(bytes.substr(2));
        EXPECT_EQ(lines.size(), records) << relative;
        for (const std::string& line : lines) {
            const auto record = quilvane::ParseMailRecord(line);
            ASSERT_TRUE(record) << relative;
            EXPECT_EQ(record->sender, "PC01") << relative;
            EXPECT_TRUE(record->body == kBody || record->body == "short") << relative;
        }
    }

    const std::string kBody = std::string(12000, 'x');  // three pages: it cannot squeeze in
    fakes::TinyDisk disk{folder / "data", 256 * 1024};
    handset::Mailer& mailer = mail.Delivery();
    handset::MailTable& inbox = mail.Inbox();
    handset::MailTable& outbox = mail.Outbox();
};

TEST_F(FullDiskMail, ASendThatFindsTheDiskFullFailsWholeAndKeepsTheMailForTheNextTry) {
    disk.Fill();
    Compose("PC02", "big", kBody);
    EXPECT_THROW(mailer.SendMail(), quilvane::IoError);
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC02.dat"), "\r\n");  // no torn record
    EXPECT_EQ(screen.Text(MailWidget::BodyField), kBody);               // nothing taken is dropped
    EXPECT_EQ(outbox.Count(), 0);

    disk.Free();
    mailer.SendMail();
    Compose("PC02", "s", "short");
    mailer.SendMail();
    ExpectWholeRecordsOnly("data/mail_box/log_PC02.dat", 2);
    ExpectWholeRecordsOnly("data/mail_log/log_PC01.dat", 2);
}

TEST_F(FullDiskMail, AReceiveOnAFullDiskDeliversEveryMailOnceAndReportsTheLostLogEntries) {
    // Small mails: the emptied mailbox keeps its one page, and frees none for the log.
    for (int i = 0; i < 3; ++i) {
        Compose("PC01", "mail " + std::to_string(i), "short");
        mailer.SendMail();
    }
    // The activity log's last page is full to its last byte, so its entries need a new one.
    folder.WriteBytes("data/log/log_PC01.dat", "\r\n" + std::string(4092, 'z') + "\r\n");
    disk.Fill();
    EXPECT_THROW(mailer.ReceiveMail(), quilvane::IoError);
    ASSERT_EQ(inbox.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(inbox.Row(i).subject, "mail " + std::to_string(i));
    EXPECT_EQ(folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\n");  // taken exactly once

    disk.Free();
    Compose("PC01", "s", "short");
    mailer.SendMail();
    ExpectWholeRecordsOnly("data/mail_box/log_PC01.dat", 1);
    mailer.ReceiveMail();
    EXPECT_EQ(inbox.Count(), 4);
}

}  // namespace
