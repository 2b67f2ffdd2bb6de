// Two pupils and the teacher, each on an account of their own whose only shared group is the
// class group, work on a classroom set up by the README's commands: a mail each way, a post
// from each, the teacher's clearing and a post after it. Each machine is the driver run as its
// account; the test itself must be root.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "text_lines.h"

namespace fs = std::filesystem;

namespace {

// Numbers no real account needs: each account's own group is its uid, the class group is shared.
constexpr gid_t kClassGroup = 61000;
constexpr uid_t kPc01 = 61001;
constexpr uid_t kPc02 = 61002;
constexpr uid_t kTeacher = 61003;
// An account added to the class group after its session began: the session has no class group.
constexpr uid_t kLateJoiner = 61004;

// In a child: become the account, as a login would make it, or report why not.
int BecomeAccount(uid_t uid, mode_t umask) {
    const gid_t groups[] = {uid == kLateJoiner ? static_cast<gid_t>(uid) : kClassGroup};
    if (::setgroups(1, groups) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0) return errno;
    ::umask(umask);
    return 0;
}

// Why this process cannot run the accounts ("" when it can).
std::string CannotChangeAccount() {
    if (::geteuid() != 0) return "the test is not root";
    const pid_t child = ::fork();
    if (child == 0) ::_exit(BecomeAccount(kTeacher, 022));
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return "cannot start a child";
    if (!WIFEXITED(status)) return "the child that changes its account died";
    return WEXITSTATUS(status) == 0 ? "" : std::string("cannot change the uid: ") + std::strerror(WEXITSTATUS(status));
}

struct Outcome {
    bool ok = false;
    std::string errors;  // what the program wrote to its error output
};

class ClassAccounts : public ::testing::TestWithParam<mode_t> {
protected:
    void SetUp() override {
        const std::string why = CannotChangeAccount();
        if (!why.empty()) GTEST_SKIP() << "needs other accounts: " << why;

        // The folder that holds the classroom on the shared drive, and a copy of the driver the
        // accounts can run wherever the build lies.
        fs::permissions(root.path(), fs::perms(0755));
        driver_ = root / "classroom_driver";
        fs::copy_file(CLASSROOM_DRIVER, driver_);
        fs::permissions(driver_, fs::perms(0755));
        root.MakeFolder("received");
        fs::permissions(root / "received", fs::perms(01777));

        const std::string data = root / "data";
        fs::copy(DEMO_CLASSROOM_DIR, data, fs::copy_options::recursive);
        const std::string group = std::to_string(kClassGroup);
        ASSERT_EQ(std::system(("chgrp -R " + group + " '" + data + "'").c_str()), 0);
        ASSERT_EQ(std::system(("chmod -R g+rwX '" + data + "'").c_str()), 0);
        ASSERT_EQ(std::system(("find '" + data + "' -type d -exec chmod g+s {} +").c_str()), 0);
    }

    // The driver as the account, with the umask under test, started from the folder a
    // machine's program runs in.
    Outcome Run(uid_t uid, const std::string& workFolder, std::vector<std::string> args) {
        args.insert(args.begin(), driver_);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return {false, "pipe failed"};
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            ::dup2(pipeFds[1], 2);
            if (BecomeAccount(uid, GetParam()) != 0 || ::chdir(workFolder.c_str()) != 0) {
                ::dprintf(2, "cannot run as %u in %s: %s\n", uid, workFolder.c_str(), std::strerror(errno));
                ::_exit(126);
            }
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        Outcome outcome;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;)
            if (n > 0)
                outcome.errors.append(buffer, static_cast<std::size_t>(n));
            else if (errno != EINTR)
                break;
        ::close(pipeFds[0]);
        int status = 0;
        outcome.ok =
            child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return outcome;
    }
    Outcome Pupil(uid_t uid, const std::string& name, const std::string& ip, std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"pupil", root.path(), name, ip});
        return Run(uid, root.path(), steps);
    }
    Outcome Clearing() { return Run(kTeacher, root / "data/admin", {"clear", root.path()}); }

    // The messages on the board, in file order.
    std::vector<std::string> BoardMessages() const {
        std::vector<std::string> messages;
        for (const std::string& line : fakes::Lines(root.ReadText("data/bbs/bbsData.dat"))) {
            if (line.empty()) continue;
            const std::vector<std::string> fields = fakes::Split(line, "#c#");
            EXPECT_EQ(fields.size(), 5u) << line;
            messages.push_back(fields.back());
        }
        return messages;
    }

    fakes::TempFolder root;

private:
    std::string driver_;
};

TEST_P(ClassAccounts, MailPostsAndTheClearingReachEveryAccountsFiles) {
    using Messages = std::vector<std::string>;
    Outcome step = Pupil(kPc02, "PC02", "10.0.0.2", {});  // its mailbox and the board are there
    EXPECT_TRUE(step.ok) << step.errors;
    step = Pupil(kPc01, "PC01", "10.0.0.1", {"mail:PC02:PC01-to-PC02", "post:PC01-post"});
    EXPECT_TRUE(step.ok) << step.errors;
    step = Pupil(kPc02, "PC02", "10.0.0.2", {"receive", "mail:PC01:PC02-to-PC01", "post:PC02-post"});
    EXPECT_TRUE(step.ok) << step.errors;
    step = Pupil(kPc01, "PC01", "10.0.0.1", {"receive"});
    EXPECT_TRUE(step.ok) << step.errors;

    EXPECT_EQ(fakes::Lines(root.ReadBytes("received/PC01.txt")), Messages{"PC02-to-PC01"});
    EXPECT_EQ(fakes::Lines(root.ReadBytes("received/PC02.txt")), Messages{"PC01-to-PC02"});
    EXPECT_EQ(BoardMessages(), (Messages{"PC01-post", "PC02-post"}));

    step = Clearing();
    EXPECT_TRUE(step.ok) << step.errors;
    EXPECT_EQ(root.ReadBytes("data/bbs/bbsData.dat"), "\r\n");
    for (const char* folder : {"log", "mail_box", "mail_log"})
        for (const char* machine : {"PC01", "PC02"}) {
            const std::string file = "data/" + std::string(folder) + "/log_" + machine + ".dat";
            EXPECT_FALSE(root.Exists(file)) << file;
        }

    step = Pupil(kPc02, "PC02", "10.0.0.2", {"post:PC02-after"});
    EXPECT_TRUE(step.ok) << step.errors;
    EXPECT_EQ(BoardMessages(), Messages{"PC02-after"});
}

// Before logging in again, an account just added to the class group may read the classroom but
// not write it: the handset and the console each say so, naming the folder and the way out,
// and end without writing anything.
TEST_P(ClassAccounts, AnAccountNotYetInTheClassGroupIsToldAndWritesNothing) {
    const auto before = root.Snapshot();
    for (const Outcome& step : {Pupil(kLateJoiner, "PC04", "10.0.0.4", {}),
                                Run(kLateJoiner, root / "data/admin", {"clear", root.path()})}) {
        EXPECT_FALSE(step.ok);
        EXPECT_NE(step.errors.find("書き込めません: " + root.path() + "/data/"), std::string::npos) << step.errors;
        EXPECT_NE(step.errors.find("ログインし直してください"), std::string::npos) << step.errors;
    }
    EXPECT_EQ(root.Snapshot(), before);
}

// The usual umask, and one that gives nobody else anything: the folders decide either way.
INSTANTIATE_TEST_SUITE_P(Umask, ClassAccounts, ::testing::Values(mode_t{022}, mode_t{077}),
                         [](const ::testing::TestParamInfo<mode_t>& info) {
                             return "Umask0" + std::to_string(info.param >> 3 & 7) + std::to_string(info.param & 7);
                         });

}  // namespace
