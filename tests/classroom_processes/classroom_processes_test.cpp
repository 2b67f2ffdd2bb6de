// Eight handsets post, tell fortunes, mail and receive on one data folder while the console
// builds its reports, each a process of its own: afterwards every post and every mail is
// there exactly once and every line of the shared files parses.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "program_console.h"
#include "program_handset.h"
#include "quilvane/mail_record.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"
#include "text_lines.h"

extern char** environ;

namespace {

constexpr int kHandsets = 8;
constexpr int kRounds = 200;
constexpr auto kDeadline = std::chrono::seconds(150);

std::string Name(int i) { return "PC" + std::to_string(10 + i); }
std::string Ip(int i) { return "10.0.0." + std::to_string(10 + i); }

pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, CLASSROOM_DRIVER, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Waits for each process until the deadline; kills what is left after it. True when every
// one ended by itself with status 0.
bool WaitAll(std::vector<pid_t> pids, std::chrono::steady_clock::time_point deadline) {
    bool ok = true;
    while (!pids.empty()) {
        for (auto it = pids.begin(); it != pids.end();) {
            int status = 0;
            if (::waitpid(*it, &status, WNOHANG) == *it) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << *it << " status " << status;
                ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
                it = pids.erase(it);
            } else {
                ++it;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            for (pid_t pid : pids) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
            ADD_FAILURE() << pids.size() << " processes still running at the deadline";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ok;
}

// The lines of a file other than its empty first line.
std::vector<std::string> Records(const std::string& path) {
    const auto slash = path.rfind('/');
    std::vector<std::string> lines = quilvane::ReadLines(
        quilvane::DataFolder(path.substr(0, slash)).At(path.substr(slash + 1)), quilvane::FileKind::Records);
    EXPECT_FALSE(lines.empty()) << path;
    if (!lines.empty()) {
        EXPECT_EQ(lines.front(), "") << path;
        lines.erase(lines.begin());
    }
    return lines;
}

TEST(ClassroomProcesses, EightHandsetsAndTheConsoleLoseAndDoubleNothing) {
    fakes::TempFolder root;
    fakes::FurnishForStartUp(root);
    fakes::FurnishConsoleForStartUp(root);
    for (const char* sub : {"log", "bbs", "mail_box", "mail_log", "mail_photo", "tmp_photo", "fortune", "admin/data"})
        root.MakeFolder("data/" + std::string(sub));
    root.MakeFolder("received");
    root.WriteText("data/bbs/bbs.html", "<html><!--quilvaneName--><table><!--quilvaneLAN--></table></html>\r\n");
    root.WriteText("data/fortune/fortune12.html", "<html><!--quilvaneName--><!--quilvaneLAN--></html>\r\n");
    std::string messages;
    for (int i = 1; i <= 85; ++i) messages += "message " + std::to_string(i) + "\r\n";
    root.WriteText("data/fortune/message.txt", messages);
    for (const char* page : {"admin2.html", "admin41.html", "admin6.html", "admin8.html"})
        root.WriteText("data/admin/data/" + std::string(page), "<table><!--quilvaneLAN--></table>\r\n");
    // Every mailbox is there before the first mail, as after every handset's start-up.
    for (int i = 0; i < kHandsets; ++i) root.WriteBytes("data/mail_box/log_" + Name(i) + ".dat", "\r\n");
    root.WriteBytes("data/bbs/bbsData.dat", "\r\n");

    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    const std::string stopFile = root / "stop";
    const pid_t console = Start({"classroom_driver", "console", root.path(), stopFile});
    ASSERT_GT(console, 0);
    std::vector<pid_t> handsets;
    // Machine i mails, in turn, the next machine, the one after it, and everyone.
    std::map<std::string, std::string> recipientOf;  // subject -> address
    for (int i = 0; i < kHandsets; ++i) {
        const std::vector<std::string> peers = {Name((i + 1) % kHandsets), Name((i + 2) % kHandsets), "All"};
        for (int r = 0; r < kRounds; ++r) recipientOf[Name(i) + "-mail-" + std::to_string(r)] = peers[r % peers.size()];
        std::vector<std::string> args = {"classroom_driver",     "handset", root.path(), Name(i), Ip(i),
                                         std::to_string(kRounds)};
        args.insert(args.end(), peers.begin(), peers.end());
        handsets.push_back(Start(args));
        ASSERT_GT(handsets.back(), 0);
    }
    const bool handsetsOk = WaitAll(handsets, deadline);
    root.WriteBytes("stop", "");
    const bool consoleOk = WaitAll({console}, deadline + std::chrono::seconds(10));
    ASSERT_TRUE(handsetsOk && consoleOk);

    // Every post exactly once, under its own machine.
    std::map<std::string, int> posts;
    for (const std::string& line : Records(root / "data/bbs/bbsData.dat")) {
        // computer, address, date-time, name (the computer's) and message, nothing else
        const std::vector<std::string> fields = fakes::Split(line, "#c#");
        ASSERT_EQ(fields.size(), 5u) << line;
        EXPECT_EQ(fields[4].rfind(fields[0] + "-post-", 0), 0u) << line;
        EXPECT_EQ(fields[3], fields[0]) << line;
        ++posts[fields[4]];
    }
    EXPECT_EQ(posts.size(), static_cast<std::size_t>(kHandsets * kRounds));
    for (const auto& [message, count] : posts) EXPECT_EQ(count, 1) << message;

    // Every mail exactly once in its sender's log and once in each mailbox it was meant for,
    // counting what the owner received and what still waits in the box.
    std::map<std::string, std::multiset<std::string>> arrived;  // machine -> subjects
    for (int i = 0; i < kHandsets; ++i) {
        for (const std::string& subject : fakes::Lines(root.ReadBytes("received/" + Name(i) + ".txt")))
            arrived[Name(i)].insert(subject);
        for (const std::string& line : Records(root / ("data/mail_box/log_" + Name(i) + ".dat"))) {
            const auto mail = quilvane::ParseMailRecord(line);
            ASSERT_TRUE(mail) << line;
            arrived[Name(i)].insert(mail->subject);
        }
        std::map<std::string, int> sent;
        for (const std::string& line : Records(root / ("data/mail_log/log_" + Name(i) + ".dat"))) {
            const auto mail = quilvane::ParseMailRecord(line);
            ASSERT_TRUE(mail) << line;
            EXPECT_EQ(mail->sender, Name(i));
            EXPECT_EQ(mail->body.substr(0, 13), "line one\nline") << line;
            ++sent[mail->subject];
        }
        EXPECT_EQ(sent.size(), static_cast<std::size_t>(kRounds)) << Name(i);
        for (const auto& [subject, count] : sent) EXPECT_EQ(count, 1) << subject;
    }
    for (const auto& [subject, address] : recipientOf) {
        for (int i = 0; i < kHandsets; ++i) {
            const std::size_t expected = address == "All" || address == Name(i) ? 1 : 0;
            EXPECT_EQ(arrived[Name(i)].count(subject), expected) << subject << " at " << Name(i);
        }
    }
    std::size_t arrivals = 0;
    for (const auto& [machine, subjects] : arrived) arrivals += subjects.size();
    const std::size_t broadcasts = kHandsets * (kRounds / 3);
    EXPECT_EQ(arrivals, kHandsets * kRounds - broadcasts + broadcasts * kHandsets);

    // Every activity record parses: five fields, its own machine, an action the handset writes.
    const std::set<std::string> actions = {"掲示板", "姓名占い", "メール送信", "メール受信"};
    for (int i = 0; i < kHandsets; ++i) {
        std::map<std::string, std::size_t> byAction;
        for (const std::string& line : Records(root / ("data/log/log_" + Name(i) + ".dat"))) {
            const std::vector<std::string> fields = fakes::Split(line, ",");
            ASSERT_EQ(fields.size(), 5u) << line;
            EXPECT_EQ(fields[0], Name(i));
            EXPECT_EQ(fields[1], Ip(i));
            EXPECT_TRUE(actions.count(fields[3])) << line;
            ++byAction[fields[3]];
        }
        EXPECT_EQ(byAction["掲示板"], static_cast<std::size_t>(2 * kRounds)) << Name(i);
        EXPECT_EQ(byAction["姓名占い"], static_cast<std::size_t>(kRounds)) << Name(i);
        EXPECT_EQ(byAction["メール送信"], static_cast<std::size_t>(kRounds)) << Name(i);
        EXPECT_EQ(byAction["メール受信"], fakes::Lines(root.ReadBytes("received/" + Name(i) + ".txt")).size())
            << Name(i);
    }
}

}  // namespace
