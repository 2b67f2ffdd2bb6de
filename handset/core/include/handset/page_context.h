#pragma once
#include <string>
#include <string_view>

#include "handset/activity_log.h"
#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "quilvane/browser.h"
#include "quilvane/date_time.h"
#include "quilvane/page_writer.h"

namespace handset {

// What every action page may do: read the page being left, build a page from a template of
// the data folder and show it as the area's scratch page (or show a page as it stands), and
// log the action. The page server begins each action with the URL it answers.
class PageContext {
public:
    PageContext(const HandsetState& state, const HandsetPaths& paths, quilvane::Browser& browser, ActivityLog& log,
                quilvane::Clock& clock);

    // Element k of the first form of the page being left (never cached).
    std::string ReadFormField(int k);
    // Where the page being left was loaded from.
    std::string CurrentLocation();
    // The URL of the navigation the current action answers.
    const std::string& RequestedUrl() const { return requestedUrl_; }

    // The machine and the moment, as records and pages name them.
    const std::string& ComputerName() const { return state_.computerName; }
    const std::string& LocalIpAddress() const { return state_.localIpAddress; }
    quilvane::LocalDateTime Now() { return clock_.Now(); }

    // A page of the template DataDir + relative, to be filled (quilvane::IoError when the
    // template cannot be read).
    quilvane::FilledPage StartPage(std::string_view relativeTemplate) const;
    // Writes the filled page as the area's scratch page in one write and sends the browser there.
    void ShowScratchPage(const quilvane::FilledPage& page, PageArea area);
    // Sends the browser to a page as it stands.
    void ShowPage(const std::string& path);
    // Appends the action and its detail to the activity log.
    void Log(const std::string& action, const std::string& detail);

    // Called by the page server before each action with the URL being served.
    void BeginAction(const std::string& url) {
        browserSent_ = false;
        requestedUrl_ = url;
    }
    // True once the current action has sent the browser somewhere.
    bool BrowserSent() const { return browserSent_; }

private:
    const HandsetState& state_;
    const HandsetPaths& paths_;
    quilvane::Browser& browser_;
    ActivityLog& activityLog_;
    quilvane::Clock& clock_;
    bool browserSent_ = false;
    std::string requestedUrl_;
};

}  // namespace handset
