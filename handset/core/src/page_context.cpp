/*
 * Passes page reads and navigations through to the browser, builds pages from data-folder
 * templates and forwards log records. Every navigation is marked, so the page server can tell
 * whether the current action has already sent the browser.
 */
#include "handset/page_context.h"

namespace handset {

PageContext::PageContext(const HandsetState& state, const HandsetPaths& paths, quilvane::Browser& browser,
                         ActivityLog& log, quilvane::Clock& clock)
    : state_(state), paths_(paths), browser_(browser), activityLog_(log), clock_(clock) {}

std::string PageContext::ReadFormField(int k) { return browser_.ReadFormField(k); }

std::string PageContext::CurrentLocation() { return browser_.CurrentLocation(); }

quilvane::FilledPage PageContext::StartPage(std::string_view relativeTemplate) const {
    return quilvane::FilledPage(paths_.Data(relativeTemplate));
}

void PageContext::ShowScratchPage(const quilvane::FilledPage& page, PageArea area) {
    const quilvane::DataPath scratch = paths_.ScratchPage(area);
    // The page is written first and the browser is sent afterwards, so it loads the newly written
    // scratch page.
    page.Filled().WriteAsOneLine(scratch);
    ShowPage(scratch.Full());
}

void PageContext::ShowPage(const std::string& path) {
    // The flag is set before Navigate, so a Navigate that throws still counts as sent.
    browserSent_ = true;
    browser_.Navigate(path);
}

void PageContext::Log(const std::string& action, const std::string& detail) { activityLog_.Log(action, detail); }

}  // namespace handset
