// Several machines append to one mailbox while its owner receives in a loop: every mail must
// arrive exactly once.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "mail_classroom.h"

namespace {

// 4 senders × 150 mails give 600 distinct subjects of the form "sender-mail".
constexpr int kSenders = 4;
constexpr int kMailsEach = 150;

TEST(MailboxConcurrency, EveryMailArrivesExactlyOnceWhileTheOwnerReceives) {
    MailClassroom owner;
    std::vector<pid_t> senders;
    for (int s = 0; s < kSenders; ++s) {
        // Child processes, not threads, so each sender writes the shared folder with its own
        // state, as a separate machine would.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each sender is its own machine writing through the same store code.
            int status = 0;
            try {
                handset::HandsetState state;
                state.computerName = "PC1" + std::to_string(s);
                state.localIpAddress = "10.0.1." + std::to_string(s);
                handset::HandsetPaths paths(owner.folder.path(), state.computerName);
                quilvane::CreateIfMissing(paths.sentMailLog);
                fakes::FakeClock clock;
                handset::MailStore store(paths, state, clock);
                // Any delivery not taken by the Direct rule makes the child exit with 1; an
                // exception gives 2.
                for (int m = 0; m < kMailsEach; ++m)
                    if (store.Deliver({"PC01", std::to_string(s) + "-" + std::to_string(m), "本文", std::nullopt})
                            .rule != handset::DeliveryRule::Direct)
                        status = 1;
            } catch (...) {
                status = 2;
            }
            ::_exit(status);
        }
        senders.push_back(pid);
    }

    std::map<std::string, int> arrivals;
    auto receive = [&] {
        owner.mail.Delivery().ReceiveMail();
        auto& inbox = owner.mail.Inbox();
        // Counting and then emptying the inbox keeps it from filling, so each pass counts only new
        // arrivals.
        for (int i = 0; i < inbox.Count(); ++i) ++arrivals[inbox.Row(i).subject];
        while (inbox.Count() > 0) inbox.Delete(0);
    };
    int running = kSenders;
    while (running > 0) {
        receive();
        int status = 0;
        // Reaps finished senders without blocking, so receiving goes on meanwhile.
        while (::waitpid(-1, &status, WNOHANG) > 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            --running;
        }
    }
    // One last pass after every sender has exited picks up mails appended since the previous pass.
    receive();

    EXPECT_EQ(arrivals.size(), static_cast<std::size_t>(kSenders * kMailsEach));
    for (const auto& [subject, count] : arrivals) EXPECT_EQ(count, 1) << subject;
    // After the final receive the mailbox log holds only a line break again.
    EXPECT_EQ(owner.folder.ReadBytes("data/mail_box/log_PC01.dat"), "\r\n");
}

}  // namespace
