#pragma once
#include <initializer_list>
#include <string>

#include "handset/activity_log.h"
#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "quilvane/browser.h"
#include "quilvane/date_time.h"
#include "quilvane/page_writer.h"

namespace handset {

// The operations every action page shares: reading the page being left, filling a
// template into PageBuffer, writing the area's scratch page and sending the browser there.
class PageContext {
public:
    PageContext(HandsetState& state, const HandsetPaths& paths, quilvane::Browser& browser, ActivityLog& log,
                quilvane::Clock& clock);

    // Element k of the first form of the page being left (never cached).
    std::string ReadFormField(int k);
    // Empties PageBuffer, then appends the template's lines (line breaks dropped).
    void StartPage(const std::string& relativeTemplate);
    // Appends the lines of DataDir + relative to PageBuffer with nothing between them.
    void LoadPageTemplate(const std::string& relativeTemplate);
    void ReplaceAll(const std::string& marker, const std::string& text);
    void WriteScratchPage(PageArea area);
    void ShowPage(const std::string& path);
    // WriteScratchPage, then ShowPage of that page.
    void ShowScratchPage(PageArea area);
    // For pages of many rows: fills the template straight into a code page 932 page (each
    // marker's content written in its place, nothing copied whole), writes it as the area's
    // scratch page in one write and shows it. PageBuffer is left empty.
    void ShowFilledPage(const std::string& relativeTemplate, PageArea area,
                        std::initializer_list<quilvane::MarkerContent> contents);
    // Sets ActivityAction and ActivityDetail and appends them to the activity log.
    void Log(const std::string& action, const std::string& detail);

    // True once the current action has sent the browser somewhere.
    bool BrowserSent() const { return browserSent_; }
    // Called by the page server before each action with the URL being served.
    void BeginAction(const std::string& url) {
        browserSent_ = false;
        requestedUrl_ = url;
    }
    // The URL of the navigation the current action answers.
    const std::string& RequestedUrl() const { return requestedUrl_; }

    HandsetState& state;
    const HandsetPaths& paths;
    quilvane::Browser& browser;
    ActivityLog& activityLog;
    quilvane::Clock& clock;

private:
    bool browserSent_ = false;
    std::string requestedUrl_;
};

}  // namespace handset
