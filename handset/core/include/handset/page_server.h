#pragma once
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "handset/page_context.h"
#include "handset/shell_actions.h"
#include "quilvane/browser.h"

namespace handset {

// The action pages in the order their tests run.
enum class ActionPage {
    Kisekae,
    MailStart,
    ProfWrite,
    ProfNew2,
    ProfNew3,
    ProfList,
    ProfBest,
    ProfView,
    ProfEditList,
    ProfPassword,
    ProfEdit2,
    ProfEdit4,
    ProfEdit5,
    ProfDeleteList,
    ProfDeletePassword,
    ProfDelete2,
    ProfSearch2,
    Fortune12,
    Fortune22,
    Fortune32,
    Fortune42,
    Fortune52,
    Board,
    Adult,
    Meet,
    Price,
    Number,
};
// Number is the last page.
inline constexpr int kActionPageCount = static_cast<int>(ActionPage::Number) + 1;

// The handset's in-process page server: recognises the page a navigation is about to open
// and runs its action; on completion clears the busy flag per area, logs study pages and
// opens the compose view for the two mail lessons. The busy flag and the view mode are the
// shared state it reads and sets.
class PageServer : public quilvane::BrowserEvents {
public:
    using Action = std::function<void(PageContext&)>;

    PageServer(PageContext& context, ShellActions& shell, HandsetState& state, const HandsetPaths& paths);

    // Actions owned by other parts register here; a page without an action does nothing.
    void SetAction(ActionPage page, Action action);
    // Runs `hook` whenever a page whose URL names pageName has finished loading (a part's own
    // state that such a page resets).
    void WhenCompleted(const char* pageName, std::function<void()> hook);

    void BeforeNavigate(const std::string& url) override;
    void NavigateComplete(const std::string& url) override;

private:
    PageContext& ctx_;
    ShellActions& shell_;
    HandsetState& state_;
    const HandsetPaths& paths_;
    std::array<Action, kActionPageCount> actions_{};
    std::vector<std::pair<const char*, std::function<void()>>> completionHooks_;
};

}  // namespace handset
