#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "quilvane/date_time.h"
#include "quilvane/identity.h"
#include "quilvane/paths.h"

using namespace quilvane;

namespace {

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
    for (const auto& c : cases)
        EXPECT_EQ(ComputerNameFrom(c.host), c.name) << c.host;
}

TEST(ComputerName, IsTheHostNameOfThisMachine) {
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(ComputerName(), ComputerNameFrom(host));
}

TEST(LocalIpAddress, IsAnIpv4AddressThatIsNotLoopbackUnlessThereIsNoOther) {
    const std::string address = LocalIpAddress();
    in_addr parsed{};
    ASSERT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
    if (address.rfind("127.", 0) == 0) {
        EXPECT_EQ(address, "127.0.0.1");
    }
}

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
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23 && now.minute <= 59 && now.second <= 60);
}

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
    for (const auto& c : cases) {
        EXPECT_EQ(FileUrl(c.path), c.url);
        EXPECT_EQ(PathFromFileUrl(c.url), c.path);
    }
    EXPECT_EQ(FileUrl("x.html"), FileUrl(CurrentFolder() + "/x.html"));
}

TEST(Paths, PathFromFileUrlLeavesOtherTextAndDropsTheQuery) {
    EXPECT_EQ(PathFromFileUrl("http://example.com/a%20b"), "http://example.com/a%20b");
    EXPECT_EQ(PathFromFileUrl("file://localhost/srv/a.html"), "/srv/a.html");
    EXPECT_EQ(PathFromFileUrl("file:///srv/bbs.html?name=%83%5C"), "/srv/bbs.html");
    EXPECT_EQ(PathFromFileUrl("file:///srv/page.html#top"), "/srv/page.html");
}

TEST(Paths, PercentDecodeKeepsMalformedEscapes) {
    EXPECT_EQ(PercentDecode("a%2Fb%2fc"), "a/b/c");
    EXPECT_EQ(PercentDecode("100%"), "100%");
    EXPECT_EQ(PercentDecode("%zz%4"), "%zz%4");
    EXPECT_EQ(PercentDecode("%E3%82%BD"), "\xE3\x82\xBD");
}

TEST(Paths, CurrentFolderIsTheWorkingFolderWithoutATrailingSlash) {
    const std::string folder = CurrentFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    if (folder != "/") {
        EXPECT_NE(folder.back(), '/');
    }
}

}  // namespace
