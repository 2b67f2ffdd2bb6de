// Drives a real WebViewPanel (wxWebView on WebKitGTK) on small Shift_JIS pages in a folder
// whose name needs percent-encoding.
#include "wxshell/web_view_panel.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <stdexcept>

#include "event_pump.h"
#include "temp_folder.h"
#include "fake_error_report.h"
#include "recording_browser_events.h"
#include "wxshell/page_script.h"

namespace {

using wxtest::PumpFor;
using wxtest::WaitUntil;

// The subfolder name holds katakana and spaces, so every file URL in these tests needs
// percent-encoding, while Url gives the decoded form the events are expected to report.
const std::string kSubfolder = "ページ a b";

// Wraps body in a minimal page with CRLF line ends; passing false leaves out the Shift_JIS meta
// tag, for the test of pages that declare no charset.
std::string Page(const std::string& body, bool declareCharset = true) {
    std::string head = "<html><head>";
    if (declareCharset) head += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">";
    return head + "<title>t</title></head>\r\n<body>\r\n" + body + "\r\n</body></html>\r\n";
}

// Element 0 text, 1 fieldset (no value), 2 textarea, 3 submit button.
std::string FormPage(const std::string& method) {
    // The plain link and the form both lead to target.html, which handlers pick out by name; the
    // link with target _blank leads to second.html, for the new-window test.
    return Page(
        "<form method=\"" + method +
        "\" action=\"target.html\"><input type=\"text\" name=\"name\" value=\"初期値\">"
        "<fieldset></fieldset><textarea name=\"msg\">本文です</textarea>"
        "<input type=\"submit\" value=\"送信\"></form>\r\n"
        "<a id=\"go\" href=\"target.html\">次へ</a> <a id=\"blank\" target=\"_blank\" href=\"second.html\">別窓</a>");
}

// rfind from position 0 can only match at the start, so this holds when text begins with prefix;
// checks use it because a GET submit's URL carries a query after the page URL.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

class WebViewPanelTest : public ::testing::Test {
protected:
    fakes::TempFolder temp;
    wxFrame* frame = nullptr;
    wxshell::WebViewPanel* panel = nullptr;
    wxtest::RecordingBrowserEvents events;
    fakes::FakeErrorReport errors;

    void SetUp() override {
        Write("second.html", Page("<p>二番目</p>"));
        Write("third.html", Page("<p>三番目</p>"));
        Write("target.html", Page("<p>頼まれたページ</p>"));
        Write("noform.html", Page("<p>フォームなし</p>"));
    }

    // wx defers a frame's Destroy until events are processed, so pumping briefly lets the frame
    // and its web view go before the next test.
    void TearDown() override {
        if (frame) {
            frame->Destroy();
            PumpFor(20);
        }
    }

    std::string Path(const std::string& name) const { return temp / (kSubfolder + "/" + name); }
    std::string Url(const std::string& name) const { return "file://" + Path(name); }
    void Write(const std::string& name, const std::string& html) const {
        temp.WriteText(kSubfolder + "/" + name, html);
    }

    // A frame with the panel on a container, so Place is not undone by the frame's layout.
    void Open(const std::string& name) {
        frame = new wxFrame(nullptr, wxID_ANY, "wx tests", wxPoint(0, 0), wxSize(403, 730));
        auto* container = new wxPanel(frame);
        panel = new wxshell::WebViewPanel(container, Path(name));
        panel->SetEvents(events);
        panel->SetErrorReport(errors);
        panel->Place(0, 0, 403, 600);
        frame->Show();
        // Open waits for the first completion and checks that it reports the decoded URL of the
        // requested page.
        ASSERT_TRUE(WaitUntil([&] { return !events.complete.empty(); })) << "first page never loaded";
        ASSERT_EQ(events.complete.back(), Url(name));
    }

    void GoTo(const std::string& name) {
        // Counting completions before navigating lets the wait tell this load from earlier ones,
        // whatever URL it ends on.
        const std::size_t before = events.complete.size();
        panel->Navigate(Path(name));
        ASSERT_TRUE(WaitUntil([&] { return events.complete.size() > before; })) << name << " never loaded";
    }

    std::string Script(const std::string& script) { return wxshell::EvaluatePageScript(panel->WebView(), script); }

    // Submits and clicks run from a timer of the page, so no script result is pending when
    // the navigation starts.
    void Later(const std::string& statement) { Script("setTimeout(function(){" + statement + "},0);'ok'"); }

    // ScriptStringLiteral quotes the value for the script, and the trailing 'ok' gives the
    // evaluation a plain string result instead of the assigned value.
    void Type(const std::string& value) {
        Script("document.forms[0].elements[0].value=" + wxshell::ScriptStringLiteral(value) + ";'ok'");
    }

    // Looks only at the latest completion and matches it by prefix, so a query added by a GET
    // submit does not stop the match.
    bool WaitForComplete(const std::string& prefix) {
        return WaitUntil([&] { return !events.complete.empty() && StartsWith(events.complete.back(), prefix); });
    }
};

struct Trigger {
    const char* name;
    const char* method;
    const char* statement;
};

class LeavingPageTest : public WebViewPanelTest, public ::testing::WithParamInterface<Trigger> {};

// While before-navigate runs for a click or submit, the page being left is still the
// document: its location and its typed values.
TEST_P(LeavingPageTest, BeforeNavigateSeesThePageBeingLeft) {
    Write("form.html", FormPage(GetParam().method));
    Open("form.html");
    Type("山田　太郎");
    std::string location, field0, field2;
    bool inHandler = false;
    // The first before-navigate, for the opening of form.html, is ignored; state is read only for
    // target.html, while that navigation is still pending.
    events.onBefore = [&](const std::string& url) {
        if (url.find("target.html") == std::string::npos) return;
        location = panel->CurrentLocation();
        field0 = panel->ReadFormField(0);
        field2 = panel->ReadFormField(2);
        inHandler = panel->InEventHandler();
    };
    Later(GetParam().statement);
    ASSERT_TRUE(WaitForComplete(Url("target.html")));

    // One announcement for opening form.html and one for the trigger, which may carry a query
    // after target.html.
    ASSERT_EQ(events.before.size(), 2u);
    EXPECT_TRUE(StartsWith(events.before[1], Url("target.html"))) << events.before[1];
    EXPECT_EQ(location, Url("form.html"));
    EXPECT_EQ(field0, "山田　太郎");
    EXPECT_EQ(field2, "本文です");
    EXPECT_TRUE(inHandler);
    // Outside the handler InEventHandler is false again, so the flag covers only the handler's
    // run.
    EXPECT_FALSE(panel->InEventHandler());
    EXPECT_EQ(events.complete.size(), 2u);
    EXPECT_TRUE(errors.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Triggers, LeavingPageTest,
                         ::testing::Values(Trigger{"GetSubmit", "get", "document.forms[0].submit()"},
                                           Trigger{"PostSubmit", "post", "document.forms[0].submit()"},
                                           Trigger{"LinkClick", "get", "document.getElementById('go').click()"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebViewPanelTest, OwnNavigationsAreAnnouncedAndCompleteOnceWithDecodedUrls) {
    Open("second.html");
    GoTo("third.html");              // absolute path
    panel->Navigate("second.html");  // bare name: the current document's folder
    ASSERT_TRUE(WaitUntil([&] { return events.complete.size() == 3; }));
    // Pumping after the third completion checks that no late duplicate arrives: each list must
    // hold exactly these three URLs.
    PumpFor(100);

    const std::vector<std::string> expected = {Url("second.html"), Url("third.html"), Url("second.html")};
    EXPECT_EQ(events.before, expected);
    EXPECT_EQ(events.complete, expected);
    EXPECT_EQ(panel->CurrentLocation(), Url("second.html"));
}

class SubstitutionTest : public WebViewPanelTest, public ::testing::WithParamInterface<bool> {};

// The page server's pattern: read the field, write a page, navigate there from inside the
// handler. With the handler failing after it navigated (a log append), the page still shows.
TEST_P(SubstitutionTest, NavigateInsideBeforeNavigateTakesThatNavigationsPlace) {
    const bool failsAfterNavigating = GetParam();
    Write("form.html", FormPage("get"));
    Open("form.html");
    Type("投稿です");
    // The handler builds a page from the field it reads before the submission leaves, and its own
    // navigation replaces the submit: target.html is announced but never completes.
    events.onBefore = [&](const std::string& url) {
        if (url.find("target.html") == std::string::npos) return;
        Write("tmpPCbbs.html", Page("<p>" + panel->ReadFormField(0) + "</p>"));
        panel->Navigate(Path("tmpPCbbs.html"));
        if (failsAfterNavigating) throw std::runtime_error("記録できません");
    };
    Later("document.forms[0].submit()");
    ASSERT_TRUE(WaitForComplete(Url("tmpPCbbs.html")));
    PumpFor(300);

    // Three announcements: the opening, the submit to target.html and the handler's own
    // navigation; only the first and last complete.
    ASSERT_EQ(events.before.size(), 3u);
    EXPECT_TRUE(StartsWith(events.before[1], Url("target.html")));
    EXPECT_EQ(events.before[2], Url("tmpPCbbs.html"));
    EXPECT_EQ(events.complete, (std::vector<std::string>{Url("form.html"), Url("tmpPCbbs.html")}));
    EXPECT_EQ(panel->CurrentLocation(), Url("tmpPCbbs.html"));
    EXPECT_EQ(Script("document.body.textContent.trim()"), "投稿です");
    // A thrown exception reaches the error report once, with its message unchanged.
    EXPECT_EQ(errors.shown,
              failsAfterNavigating ? std::vector<std::string>{"記録できません"} : std::vector<std::string>{});

    // History holds [form page, generated page]: back reaches the form, then nothing.
    events.onBefore = nullptr;
    panel->GoBack();
    ASSERT_TRUE(WaitForComplete(Url("form.html")));
    EXPECT_THROW(panel->GoBack(), quilvane::BrowserError);
}

INSTANTIATE_TEST_SUITE_P(HandlerEnds, SubstitutionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FailingAfterNavigate" : "Normally"; });

TEST_F(WebViewPanelTest, GoBackWithoutAnEarlierPageIsAnError) {
    Open("second.html");
    EXPECT_THROW(panel->GoBack(), quilvane::BrowserError);
    // Pumping shows the failed GoBack started no load: completions stay at the first page's one.
    PumpFor(100);
    EXPECT_EQ(events.complete.size(), 1u);
}

// A missing file still yields exactly one completion with the requested URL and no exception from
// Navigate, and the later GoTo shows the view still loads normally.
TEST_F(WebViewPanelTest, MissingFileCompletesOnceWithTheRequestedUrlAndTheViewGoesOn) {
    Open("second.html");
    EXPECT_NO_THROW(panel->Navigate(Path("missing.html")));
    ASSERT_TRUE(WaitUntil([&] { return events.complete.size() == 2; }));
    // Pumping 500 ms after the completion checks that no second completion for the missing file
    // follows.
    PumpFor(500);
    EXPECT_EQ(events.complete, (std::vector<std::string>{Url("second.html"), Url("missing.html")}));

    GoTo("third.html");
    EXPECT_EQ(events.complete.back(), Url("third.html"));
    EXPECT_EQ(events.complete.size(), 3u);
}

TEST_F(WebViewPanelTest, HandlerExceptionIsReportedAndTheNavigationGoesOn) {
    Open("second.html");
    events.onBefore = [](const std::string& url) {
        if (url.find("third.html") != std::string::npos) throw std::runtime_error("テンプレートがありません");
    };
    events.onComplete = [](const std::string& url) {
        if (url.find("third.html") != std::string::npos) throw quilvane::BrowserError("ログがありません");
    };
    GoTo("third.html");
    EXPECT_EQ(events.complete.back(), Url("third.html"));
    // Both handler exceptions reach the error report in order: the runtime_error from
    // before-navigate, then the BrowserError from completion, while the navigation still
    // completes.
    EXPECT_EQ(errors.shown, (std::vector<std::string>{"テンプレートがありません", "ログがありません"}));

    GoTo("second.html");
    EXPECT_EQ(events.complete.back(), Url("second.html"));
}

// k is the element index passed to ReadFormField, and messagePart is text the error message must
// contain.
struct FieldError {
    const char* page;
    int k;
    const char* messagePart;
};

class ReadFormFieldErrorTest : public WebViewPanelTest, public ::testing::WithParamInterface<FieldError> {};

TEST_P(ReadFormFieldErrorTest, IsABrowserErrorThatSaysWhy) {
    Write("form.html", FormPage("get"));
    Open(GetParam().page);
    try {
        panel->ReadFormField(GetParam().k);
        FAIL() << "no error";
    } catch (const quilvane::BrowserError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
    }
}

// Element 1 is the fieldset, which has no value; 9 and -1 fall outside the form's four elements;
// noform.html has no form at all.
INSTANTIATE_TEST_SUITE_P(Cases, ReadFormFieldErrorTest,
                         ::testing::Values(FieldError{"noform.html", 0, "no form"},
                                           FieldError{"form.html", 9, "no element 9"},
                                           FieldError{"form.html", -1, "no element -1"},
                                           FieldError{"form.html", 1, "no value"}));

// A page that declares no charset is read as Shift_JIS.
TEST_F(WebViewPanelTest, UndeclaredPagesAreShiftJis) {
    // With the meta tag left out, the value must still come back unchanged, including its
    // half-width katakana and wave dash.
    Write("plain.html", Page("<form><input type=\"text\" value=\"漢字ｶﾀｶﾅ～\"></form>", false));
    Open("plain.html");
    EXPECT_EQ(panel->ReadFormField(0), "漢字ｶﾀｶﾅ～");
}

// Loads inside iframes raise neither event; only the top document does, so its script redirect to
// noform.html is announced while second.html in its frame never is.
TEST_F(WebViewPanelTest, FrameLoadsRaiseNoEventsButTheirPagesOwnRedirectDoes) {
    Write("frames.html", Page("<iframe src=\"second.html\"></iframe><iframe src=\"third.html\"></iframe>"));
    Write("redirect.html", Page("<iframe src=\"second.html\"></iframe><script>location.href='noform.html'</script>"));
    Open("frames.html");
    PumpFor(300);
    EXPECT_EQ(events.before, std::vector<std::string>{Url("frames.html")});
    EXPECT_EQ(events.complete, std::vector<std::string>{Url("frames.html")});

    GoTo("redirect.html");
    ASSERT_TRUE(WaitForComplete(Url("noform.html")));
    PumpFor(300);
    EXPECT_EQ(events.before.back(), Url("noform.html"));
    EXPECT_EQ(std::count(events.before.begin(), events.before.end(), Url("second.html")), 0);
}

// A load still reading its file (a pipe nobody writes yet) is cancelled by the next
// navigation: it never completes, and nothing of it may swallow later completions.
TEST_F(WebViewPanelTest, LoadCancelledByTheNextNavigationNeverCompletes) {
    Open("noform.html");
    const std::string pipe = Path("slow.html");
    // A FIFO with no writer keeps the load reading, so it is still unfinished when the next
    // navigation starts.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    panel->Navigate(pipe);
    // Waiting for the second announcement makes sure the pipe load has started before it is
    // cancelled.
    ASSERT_TRUE(WaitUntil([&] { return events.before.size() == 2; }));
    PumpFor(200);
    panel->Navigate(Path("second.html"));
    ASSERT_TRUE(WaitForComplete(Url("second.html")));
    PumpFor(300);
    // The cancelled load shows in before but never in complete.
    EXPECT_EQ(events.complete, (std::vector<std::string>{Url("noform.html"), Url("second.html")}));

    GoTo("third.html");
    EXPECT_EQ(events.complete.back(), Url("third.html"));
    // Release WebKit's reader of the pipe.
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
}

TEST_F(WebViewPanelTest, LinkAskingForANewWindowOpensInTheSameView) {
    Write("form.html", FormPage("get"));
    Open("form.html");
    Later("document.getElementById('blank').click()");
    ASSERT_TRUE(WaitForComplete(Url("second.html")));
    EXPECT_EQ(panel->CurrentLocation(), Url("second.html"));
    // The _blank link loads in place, so the only top-level window is still the test's frame.
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
}

TEST_F(WebViewPanelTest, PlacedOutsideTheWindowKeepsPageTypedValuesAndHistory) {
    Write("form.html", FormPage("get"));
    Open("form.html");
    GoTo("second.html");
    panel->GoBack();
    ASSERT_TRUE(WaitForComplete(Url("form.html")));
    Type("残る値");
    const std::size_t completed = events.complete.size();

    // Moving the panel outside the frame's 403-wide client area and resizing it must not reload
    // the page, which would drop the typed value and the history.
    panel->Place(500, 40, 300, 200);
    EXPECT_EQ(panel->GetPosition(), wxPoint(500, 40));
    EXPECT_EQ(panel->GetSize(), wxSize(300, 200));
    PumpFor(200);
    panel->Place(0, 0, 403, 600);
    PumpFor(100);

    EXPECT_EQ(events.complete.size(), completed);  // no reload
    EXPECT_EQ(panel->CurrentLocation(), Url("form.html"));
    EXPECT_EQ(panel->ReadFormField(0), "残る値");
    EXPECT_THROW(panel->GoBack(), quilvane::BrowserError);  // form page is still the first entry
}

// Round trip of the page server's pattern: submit, generated page loaded in WebKit.
TEST_F(WebViewPanelTest, RoundTripFromSubmitToGeneratedPageLoaded) {
    Write("form.html", FormPage("post"));
    Open("form.html");
    events.onBefore = [&](const std::string& url) {
        if (url.find("target.html") == std::string::npos) return;
        Write("tmpPCbbs.html", Page("<p>" + panel->ReadFormField(0) + "</p>"));
        panel->Navigate(Path("tmpPCbbs.html"));
    };
    // One time per run, measured from just before the submit to the completion time that
    // RecordingBrowserEvents stamps.
    std::vector<double> ms;
    for (int run = 0; run < 20; ++run) {
        GoTo("form.html");
        Type("計測 " + std::to_string(run));
        const auto start = std::chrono::steady_clock::now();
        Later("document.forms[0].submit()");
        ASSERT_TRUE(WaitForComplete(Url("tmpPCbbs.html"))) << "run " << run;
        ms.push_back(std::chrono::duration<double, std::milli>(events.lastComplete - start).count());
        EXPECT_EQ(Script("document.body.textContent.trim()"), "計測 " + std::to_string(run));
    }
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    // With 20 sorted times, the median is the mean of indices 9 and 10; first was taken before
    // sorting, so it is still the first run's time.
    const double median = (ms[9] + ms[10]) / 2;
    std::cout << "submit -> generated page loaded: median " << median << " ms over 20, first " << first << " ms, max "
              << ms.back() << " ms" << std::endl;
    RecordProperty("round_trip_median_ms", std::to_string(median));
    // The median must stay below one second; RecordProperty also stores it with the test's
    // results.
    EXPECT_LT(median, 1000.0);
}

}  // namespace
