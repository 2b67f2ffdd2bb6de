#pragma once
#include <array>
#include <functional>
#include <string>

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
// opens the compose view for the two mail lessons.
class PageServer : public quilvane::BrowserEvents {
public:
    using Action = std::function<void(PageContext&)>;

    PageServer(PageContext& context, ShellActions& shell);

    // Actions owned by other parts register here; a page without an action does nothing.
    void SetAction(ActionPage page, Action action);

    void BeforeNavigate(const std::string& url) override;
    void NavigateComplete(const std::string& url) override;

private:
    PageContext& ctx_;
    ShellActions& shell_;
    std::array<Action, kActionPageCount> actions_{};
};

// True for a URL that names a local file; only those serve action pages.
bool IsLocalUrl(const std::string& url);

}  // namespace handset
