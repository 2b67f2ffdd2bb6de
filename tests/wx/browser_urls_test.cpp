/*
 * Checks the browser shell's two URL conversions in both directions. ReportedUrl turns a URL the
 * view reports into the readable form the program compares against. LoadableUrl turns a path, a
 * bare name or a reported URL back into a percent-encoded URL the view can load. LoadableUrl
 * resolves relative names against the current document, which it asks for through a callback only
 * when it needs it.
 */
#include "wxshell/browser_urls.h"

#include <gtest/gtest.h>

#include "quilvane/paths.h"

namespace {

struct UrlCase {
    const char* given;
    const char* expected;
};

// Only the path of a file URL is decoded; the query, the fragment marker and other schemes keep
// their escapes, and a localhost host is dropped, as the cases show.
TEST(ReportedUrlTest, DecodesFilePathsOnlyAndKeepsTheQuery) {
    const UrlCase cases[] = {
        {"file:///tmp/a%20b/x.html", "file:///tmp/a b/x.html"},
        {"file:///tmp/%E3%83%9A%E3%83%BC%E3%82%B8/x.html", "file:///tmp/ページ/x.html"},  // links WebKit resolved
        {"file:///tmp/%e3%83%9a.html", "file:///tmp/ペ.html"},  // what the program itself passed
        {"file://localhost/tmp/x.html", "file:///tmp/x.html"},
        // A GET submit's query is the page's own Shift_JIS: decoding it would break UTF-8.
        {"file:///d/bbs.html?name=%82%A0&m=%20", "file:///d/bbs.html?name=%82%A0&m=%20"},
        {"file:///d/a%20b.html#top", "file:///d/a b.html#top"},
        {"http://example.com/a%20b.html", "http://example.com/a%20b.html"},
        {"about:blank", "about:blank"},
    };
    for (const auto& c : cases) EXPECT_EQ(wxshell::ReportedUrl(c.given), c.expected) << c.given;
}

TEST(LoadableUrlTest, TurnsPathsAndNamesIntoUrlsWebKitLoads) {
    const std::string current = "file:///w/admin/data/tmpPC.html";
    const std::string cwd = quilvane::CurrentFolder();
    // Bare names and backslash steps resolve against the folder of current; a query passed back
    // keeps its Shift_JIS escapes while the space in the path is encoded again.
    const UrlCase cases[] = {
        {"/tmp/a b/x.html", "file:///tmp/a%20b/x.html"},
        {"/tmp/ペ.html", "file:///tmp/%E3%83%9A.html"},
        {"admin1.html", "file:///w/admin/data/admin1.html"},
        {"sub\\x.html", "file:///w/admin/data/sub/x.html"},
        {"file:///tmp/a b/x.html?q=%82%A0", "file:///tmp/a%20b/x.html?q=%82%A0"},  // a reported URL passed back
        {"file:///tmp/a%20b/x.html", "file:///tmp/a%20b/x.html"},
        {"http://example.com/x.html", "http://example.com/x.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxshell::LoadableUrl(c.given, [&] { return current; }), c.expected) << c.given;
}

TEST(LoadableUrlTest, RelativeNameWithoutALocalDocumentResolvesAgainstTheWorkingFolder) {
    EXPECT_EQ(wxshell::LoadableUrl("index.html", [] { return std::string("about:blank"); }),
              quilvane::FileUrl(quilvane::CurrentFolder() + "/index.html"));
}

TEST(LoadableUrlTest, AsksForTheCurrentDocumentOnlyForRelativeNames) {
    int asked = 0;
    auto location = [&] {
        ++asked;
        return std::string("file:///w/x.html");
    };
    wxshell::LoadableUrl("/tmp/x.html", location);
    wxshell::LoadableUrl("file:///tmp/x.html", location);
    EXPECT_EQ(asked, 0);
    wxshell::LoadableUrl("y.html", location);
    EXPECT_EQ(asked, 1);
}

}  // namespace
