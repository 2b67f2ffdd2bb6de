#include "handset/page_server.h"

#include <iterator>
#include <string_view>

#include "quilvane/action_vocabulary.h"
#include "quilvane/mail_record.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

namespace v = quilvane::vocabulary;

enum class BusyRule {
    None,             // the flag is neither tested nor changed
    TestsAndSets,     // runs only while the flag is clear, sets it first
    TestsSetsClears,  // as TestsAndSets, and clears it once the browser has been sent
    SetsOnly,         // runs whatever the flag holds, sets it first
};

struct ActionTest {
    const char* pageName;
    ActionPage page;
    BusyRule rule;
};

// The tests run in this order in every before-navigate event; each is its own test.
constexpr ActionTest kActionTests[] = {
    {"kisekae.html", ActionPage::Kisekae, BusyRule::None},
    {"MailStart.html", ActionPage::MailStart, BusyRule::None},
    {"prof_write.html", ActionPage::ProfWrite, BusyRule::TestsAndSets},
    {"prof_new2.html", ActionPage::ProfNew2, BusyRule::TestsAndSets},
    {"prof_new3.html", ActionPage::ProfNew3, BusyRule::TestsAndSets},
    {"prof_list.html", ActionPage::ProfList, BusyRule::TestsAndSets},
    {"prof_best.html", ActionPage::ProfBest, BusyRule::TestsAndSets},
    {"prof_html", ActionPage::ProfView, BusyRule::TestsAndSets},
    {"prof_editlist.html", ActionPage::ProfEditList, BusyRule::TestsSetsClears},
    {"prof_password.html", ActionPage::ProfPassword, BusyRule::SetsOnly},
    {"prof_edit2.html", ActionPage::ProfEdit2, BusyRule::TestsAndSets},
    {"prof_edit4.html", ActionPage::ProfEdit4, BusyRule::TestsAndSets},
    {"prof_edit5.html", ActionPage::ProfEdit5, BusyRule::TestsAndSets},
    {"prof_deletelist.html", ActionPage::ProfDeleteList, BusyRule::TestsSetsClears},
    {"prof_delete_password.html", ActionPage::ProfDeletePassword, BusyRule::SetsOnly},
    {"prof_delete2.html", ActionPage::ProfDelete2, BusyRule::TestsAndSets},
    {"prof_search2.html", ActionPage::ProfSearch2, BusyRule::TestsSetsClears},
    {"fortune12.html", ActionPage::Fortune12, BusyRule::TestsAndSets},
    {"fortune22.html", ActionPage::Fortune22, BusyRule::TestsAndSets},
    {"fortune32.html", ActionPage::Fortune32, BusyRule::TestsAndSets},
    {"fortune42.html", ActionPage::Fortune42, BusyRule::TestsAndSets},
    {"fortune52.html", ActionPage::Fortune52, BusyRule::TestsAndSets},
    {"bbs.html", ActionPage::Board, BusyRule::TestsAndSets},
    {"adult21.html", ActionPage::Adult, BusyRule::TestsAndSets},
    {"meet21.html", ActionPage::Meet, BusyRule::TestsAndSets},
    {"price.html", ActionPage::Price, BusyRule::TestsAndSets},
    {"number.html", ActionPage::Number, BusyRule::TestsAndSets},
};

static_assert(std::size(kActionTests) == kActionPageCount, "one test for every action page");

struct StudyPage {
    const char* pageName;
    const char* action;
};

constexpr StudyPage kStudyPages[] = {
    {"denki2kigou.html", v::kStudyTitles[0]}, {"denkikouzisi.html", v::kStudyTitles[1]},
    {"keisan1.html", v::kStudyTitles[2]},     {"keisan2.html", v::kStudyTitles[3]},
    {"keisan3.html", v::kStudyTitles[4]},     {"kiken4ke.html", v::kStudyTitles[5]},
    {"kikenbutu.html", v::kStudyTitles[6]},   {"koumin.html", v::kStudyTitles[7]},
    {"rekisi1.html", v::kStudyTitles[8]},     {"rekisi3.html", v::kStudyTitles[9]},
    {"rika1.html", v::kStudyTitles[10]},      {"rika2.html", v::kStudyTitles[11]},
    {"seiza.html", v::kStudyTitles[12]},
};

bool Matches(const ActionTest& test, const std::string& url) {
    if (quilvane::Recognises(url, test.pageName)) return true;
    // One action answers both answers of the adult site.
    return test.page == ActionPage::Adult && quilvane::Recognises(url, "adult22.html");
}

// True for a URL that names a local file; only those serve action pages.
bool IsLocalUrl(const std::string& url) { return url.rfind("file://", 0) == 0 || (!url.empty() && url[0] == '/'); }

}  // namespace

PageServer::PageServer(PageContext& context, ShellActions& shell, HandsetState& state, const HandsetPaths& paths)
    : ctx_(context), shell_(shell), state_(state), paths_(paths) {
    actions_[static_cast<int>(ActionPage::Kisekae)] = [this](PageContext&) {
        state_.viewMode = ViewMode::Web;
        shell_.StepBack();
    };
    actions_[static_cast<int>(ActionPage::MailStart)] = [this](PageContext& c) {
        c.ShowPage(paths_.homePage);
        shell_.MailKeyAction();
    };
}

void PageServer::SetAction(ActionPage page, Action action) { actions_[static_cast<int>(page)] = std::move(action); }

void PageServer::WhenCompleted(const char* pageName, std::function<void()> hook) {
    completionHooks_.emplace_back(pageName, std::move(hook));
}

void PageServer::BeforeNavigate(const std::string& url) {
    // Remote pages go to the browser untouched: only the data folder's pages are served.
    if (!IsLocalUrl(url)) return;
    for (const ActionTest& test : kActionTests) {
        if (!Matches(test, url)) continue;
        Action& action = actions_[static_cast<int>(test.page)];
        if (!action) continue;
        if ((test.rule == BusyRule::TestsAndSets || test.rule == BusyRule::TestsSetsClears) && state_.navigationBusy)
            continue;
        if (test.rule != BusyRule::None) state_.navigationBusy = true;
        ctx_.BeginAction(url);
        try {
            action(ctx_);
        } catch (...) {
            // Only a failure before the browser was sent anywhere frees the page server at
            // once; otherwise the generated page's completion clears the flag.
            if (test.rule != BusyRule::None && !ctx_.BrowserSent()) state_.navigationBusy = false;
            throw;
        }
        if (test.rule == BusyRule::TestsSetsClears) state_.navigationBusy = false;
    }
}

void PageServer::NavigateComplete(const std::string& url) {
    const std::string location = ctx_.CurrentLocation();
    if (quilvane::ContainsText(location, "send_spam_mail2.html"))
        shell_.PrefillCompose(std::string(quilvane::kSpamAddress), "会員登録します", "メールを送ります");
    if (quilvane::ContainsText(location, "send_photo_mail.html"))
        shell_.PrefillCompose(std::string(quilvane::kPhotoRegistrationAddress), "プロフに写真を登録",
                              "「カメラ」で「撮影」してください");

    const bool local = IsLocalUrl(url);
    auto holds = [&url](const char* text) { return quilvane::Recognises(url, text); };
    if (holds("index.html")) state_.navigationBusy = false;
    for (const auto& [pageName, hook] : completionHooks_)
        if (holds(pageName)) hook();
    if (holds("prof")) state_.navigationBusy = false;
    if (holds("fortune")) state_.navigationBusy = false;
    if (holds("bbs.html")) state_.navigationBusy = false;
    if (local && holds("study")) {
        // Only a known study page is logged: an unknown one would repeat a stale action.
        const char* action = nullptr;
        for (const StudyPage& page : kStudyPages)
            if (holds(page.pageName)) action = page.action;
        if (action) ctx_.Log(action, "");
    }
    if (holds("risk")) {
        state_.navigationBusy = false;
        if (local && holds("send_spam_mail2.html")) ctx_.Log(v::kFreeRegistration, v::kRegistered);
    }
    if (holds("price.html")) state_.navigationBusy = false;
    if (holds("number.html")) state_.navigationBusy = false;
}

}  // namespace handset
