/*
 * Tests machine identity, local time, the random source and the path helpers. ComputerName is
 * checked both as the pure ComputerNameFrom and as the real call. For the real call,
 * ComputerNameUnderHostName runs it in a forked child that sets its own host name inside a UTS
 * namespace, leaving the machine's name untouched. Interfaces builds an in-memory ifaddrs chain so
 * that LocalIpAddressFrom can be fed any mix of interfaces. The Paths tests cover joining stored
 * backslash paths, percent-encoded file URLs in both directions, and CurrentFolder.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "quilvane/date_time.h"
#include "quilvane/environment.h"
#include "quilvane/identity.h"
#include "quilvane/paths.h"

using namespace quilvane;

namespace {

// The host name is cut at the first dot before the fifteen-character limit. Twenty letters keep
// "ABCDEFGHIJKLMNO", and an empty host stays empty.
TEST(ComputerNameFrom, UpperCaseCutAtTheFirstDotAndToFifteenCharacters) {
    const struct {
        const char* host;
        const char* name;
    } cases[] = {
        {"pc01.school.local", "PC01"},
        {"PC02", "PC02"},
        {"study-pc", "STUDY-PC"},
        {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNO"},  // 20 characters
        {"abcdefghijklmnopqrst.lan", "ABCDEFGHIJKLMNO"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ComputerNameFrom(c.host), c.name) << c.host;
}

// ComputerName() in a child process of its own UTS namespace whose host name is set to
// hostName; nullopt where this machine allows no such namespace.
std::optional<std::string> ComputerNameUnderHostName(const std::string& hostName) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // A new UTS namespace alone needs privilege. Where that fails, a new user namespace
        // created together with it may still allow it for an unprivileged process.
        const bool own = unshare(CLONE_NEWUTS) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWUTS) == 0;
        // Exit status 2 means no namespace or no host name, and 3 means a short write. The parent
        // treats any nonzero status as nullopt.
        if (!own || sethostname(hostName.data(), hostName.size()) != 0) _exit(2);
        const std::string name = ComputerName();
        // The name goes out without a terminator; the parent reads until end of file.
        const bool written = write(fds[1], name.data(), name.size()) == static_cast<ssize_t>(name.size());
        _exit(written ? 0 : 3);
    }
    // Closing the parent's write end lets read return 0 once the child exits. After a failed fork
    // there is no writer, so the read ends at once and the status check gives nullopt.
    close(fds[1]);
    std::string name;
    char buffer[64];
    // Reads chunks of up to 64 bytes until end of file or an error.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) name.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return name;
}

// Several handsets on one machine each run under their own host name (README).
TEST(ComputerName, IsTheMachinesHostNameUpToTheFirstDotInUpperCase) {
    const struct {
        const char* host;
        const char* name;
    } cases[] = {
        {"pc07.school.lan", "PC07"},
        {"Study-PC-02", "STUDY-PC-02"},
        {"abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0", "ABCDEFGHIJKLMNO"},  // 64 characters
    };
    for (const auto& c : cases) {
        const std::optional<std::string> name = ComputerNameUnderHostName(c.host);
        // GTEST_SKIP returns from the whole test at the first case that cannot run.
        if (!name) GTEST_SKIP() << "no UTS namespace of its own for a test process here";
        EXPECT_EQ(*name, c.name) << c.host;
    }
}

// A list of interfaces as getifaddrs gives it, built entry by entry.
class Interfaces {
public:
    // Addresses live in deques, which keep element addresses stable as more are added. Entries sit
    // in a vector, which may move them, so links are made only in First.
    void Add(const char* ipv4, unsigned flags) {
        auto& address = ipv4Addresses_.emplace_back();
        address.sin_family = AF_INET;
        inet_pton(AF_INET, ipv4, &address.sin_addr);
        Append(reinterpret_cast<sockaddr*>(&address), flags);
    }
    void AddIpv6(const char* ipv6, unsigned flags) {
        auto& address = ipv6Addresses_.emplace_back();
        address.sin6_family = AF_INET6;
        inet_pton(AF_INET6, ipv6, &address.sin6_addr);
        Append(reinterpret_cast<sockaddr*>(&address), flags);
    }
    // An entry with a null ifa_addr, which LocalIpAddressFrom must step over.
    void AddWithoutAddress(unsigned flags) { Append(nullptr, flags); }
    const ifaddrs* First() {
        // Links each entry to the next; the last keeps the null ifa_next from its zeroed start.
        // First must come after the last Add.
        for (std::size_t i = 0; i + 1 < entries_.size(); ++i) entries_[i].ifa_next = &entries_[i + 1];
        return entries_.empty() ? nullptr : &entries_.front();
    }

private:
    void Append(sockaddr* address, unsigned flags) {
        ifaddrs entry{};
        entry.ifa_addr = address;
        entry.ifa_flags = flags;
        entries_.push_back(entry);
    }
    std::deque<sockaddr_in> ipv4Addresses_;
    std::deque<sockaddr_in6> ipv6Addresses_;
    std::vector<ifaddrs> entries_;
};

// Loopback, no address, IPv6 and down are each passed over, and the first of the two up IPv4
// addresses wins: 192.168.0.11.
TEST(LocalIpAddress, IsTheFirstIpv4AddressOfAnInterfaceThatIsUpAndNotLoopback) {
    Interfaces interfaces;
    interfaces.Add("127.0.0.1", IFF_UP | IFF_LOOPBACK);
    interfaces.AddWithoutAddress(IFF_UP);
    interfaces.AddIpv6("fe80::1", IFF_UP);
    interfaces.Add("10.0.0.5", 0);  // down
    interfaces.Add("192.168.0.11", IFF_UP);
    interfaces.Add("192.168.0.12", IFF_UP);
    EXPECT_EQ(LocalIpAddressFrom(interfaces.First()), "192.168.0.11");
}

TEST(LocalIpAddress, IsLoopbackWhenNoOtherInterfaceIsUp) {
    Interfaces onlyLoopback;
    onlyLoopback.Add("127.0.0.1", IFF_UP | IFF_LOOPBACK);
    onlyLoopback.Add("10.0.0.5", 0);
    EXPECT_EQ(LocalIpAddressFrom(onlyLoopback.First()), "127.0.0.1");
    // With no usable interface, or no list at all, the answer falls back to 127.0.0.1.
    EXPECT_EQ(LocalIpAddressFrom(nullptr), "127.0.0.1");
}

// Start-up picks one of six skins with the machine's random source: each comes up about
// equally often and nothing outside 0 .. 5 does (6,000 draws; a share outside 800 .. 1,200
// is more than six standard deviations off).
TEST(RealEnvironment, RandomSourceGivesEachWholeNumberBelowTheCountAboutEquallyOften) {
    SystemClock clock;
    const Environment machine = RealEnvironment(clock);
    std::array<int, 6> seen{};
    for (int i = 0; i < 6000; ++i) {
        const int r = machine.randomBelow(6);
        // ASSERT stops the test before an out-of-range draw could index past seen.
        ASSERT_TRUE(r >= 0 && r < 6) << r;
        ++seen[static_cast<std::size_t>(r)];
    }
    for (int r = 0; r < 6; ++r) {
        EXPECT_GT(seen[static_cast<std::size_t>(r)], 800) << r;
        EXPECT_LT(seen[static_cast<std::size_t>(r)], 1200) << r;
    }
}

// The hour has no leading zero in the text ("9:05:07", "0:00:00"), but TimeDigits always pads it
// to two digits ("090507").
TEST(DateTime, FormatsTwentyFourHoursWithoutALeadingZeroOnTheHour) {
    const struct {
        LocalDateTime t;
        const char* text;
        const char* digits;
    } cases[] = {
        {{2014, 3, 25, 9, 5, 7}, "2014/03/25 9:05:07", "090507"},
        {{2024, 12, 31, 23, 59, 59}, "2024/12/31 23:59:59", "235959"},
        {{2025, 1, 1, 0, 0, 0}, "2025/01/01 0:00:00", "000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.t), c.text);
        EXPECT_EQ(TimeDigits(c.t), c.digits);
    }
}

TEST(DateTime, SystemClockGivesAPlausibleLocalTime) {
    const LocalDateTime now = SystemClock().Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
    // A second of 60 is allowed for a leap second.
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23 && now.minute <= 59 && now.second <= 60);
}

// Backslashes become slashes, and the join leaves one slash between the parts whether the base
// ends with one or the stored path starts with one.
TEST(Paths, JoinAcceptsBackslashesInStoredRelativePaths) {
    EXPECT_EQ(JoinPath("/srv/data/", "prof\\illustration\\illustration03.jpg"),
              "/srv/data/prof/illustration/illustration03.jpg");
    EXPECT_EQ(JoinPath("/srv/data", "log/log_PC01.dat"), "/srv/data/log/log_PC01.dat");
    EXPECT_EQ(JoinPath("/srv/data/", "\\mail_photo\\a.jpg"), "/srv/data/mail_photo/a.jpg");
    EXPECT_EQ(ToSlashes("a\\b/c"), "a/b/c");
}

TEST(Paths, FileUrlsRoundTripThroughPercentEncoding) {
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"/srv/data/bbs/tmpPC01bbs.html", "file:///srv/data/bbs/tmpPC01bbs.html"},
        {"/srv/my data/a#b?.html", "file:///srv/my%20data/a%23b%3F.html"},
        {"/srv/\xE5\x86\x99/x~y.jpg", "file:///srv/%E5%86%99/x~y.jpg"},
        {"/srv/100%.html", "file:///srv/100%25.html"},
    };
    // Space, '#', '?' and '%' are escaped as %20, %23, %3F and %25. High bytes get upper-case hex,
    // while '~' stays literal. Decoding each URL must give back the exact path.
    for (const auto& c : cases) {
        EXPECT_EQ(FileUrl(c.path), c.url);
        EXPECT_EQ(PathFromFileUrl(c.url), c.path);
    }
    // A relative path is resolved against CurrentFolder before encoding.
    EXPECT_EQ(FileUrl("x.html"), FileUrl(CurrentFolder() + "/x.html"));
}

// Text without the file scheme is returned untouched, percent signs included. A "localhost" host
// is dropped, and anything from '?' or '#' on is cut before decoding.
TEST(Paths, PathFromFileUrlLeavesOtherTextAndDropsTheQuery) {
    EXPECT_EQ(PathFromFileUrl("http://example.com/a%20b"), "http://example.com/a%20b");
    EXPECT_EQ(PathFromFileUrl("file://localhost/srv/a.html"), "/srv/a.html");
    EXPECT_EQ(PathFromFileUrl("file:///srv/bbs.html?name=%83%5C"), "/srv/bbs.html");
    EXPECT_EQ(PathFromFileUrl("file:///srv/page.html#top"), "/srv/page.html");
}

// "%2f" decodes like "%2F", even to a slash. A trailing "%" and escapes without two hex digits
// stay as typed.
TEST(Paths, PathFromFileUrlDecodesEitherCaseAndKeepsMalformedEscapes) {
    const struct {
        const char* url;
        const char* path;
    } cases[] = {
        {"file:///srv/a%2Fb%2fc", "/srv/a/b/c"},
        {"file:///srv/100%", "/srv/100%"},
        {"file:///srv/%zz%4", "/srv/%zz%4"},
        {"file:///srv/%E3%82%BD", "/srv/\xE3\x82\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathFromFileUrl(c.url), c.path) << c.url;
}

TEST(Paths, CurrentFolderIsTheWorkingFolderWithoutATrailingSlash) {
    const std::string folder = CurrentFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    // Only the root folder "/" may end in a slash.
    if (folder != "/") {
        EXPECT_NE(folder.back(), '/');
    }
}

}  // namespace
