#pragma once
#include <wx/panel.h>

#include <optional>
#include <string>

#include "quilvane/browser.h"
#include "quilvane/error_report.h"

class wxWebView;
class wxWebViewEvent;

namespace wxshell {

// The one place that knows wxWebView on WebKitGTK: it implements quilvane::Browser for the
// programs and raises quilvane::BrowserEvents, hiding the backend's quirks (URL spellings,
// the initial about:blank, the shared script-result slot, the error page sequence).
class WebViewPanel : public wxPanel, public quilvane::Browser {
public:
    // `firstTarget` (a path or URL) is loaded at once, so history starts with that page.
    WebViewPanel(wxWindow* parent, const std::string& firstTarget);
    ~WebViewPanel() override;

    // The program object may be made after the window; until then events reach nobody and
    // errors go to stderr.
    void SetEvents(quilvane::BrowserEvents& events) { events_ = &events; }
    void SetErrorReport(quilvane::ErrorReport& report) { errors_ = &report; }

    // True while a browser event is being handled or a script evaluation waits: the GLib
    // loop may dispatch the programs' timers meanwhile, and they skip their tick.
    bool InEventHandler() const { return handlerDepth_ > 0 || scriptDepth_ > 0; }

    void Navigate(const std::string& target) override;
    void GoBack() override;
    std::string CurrentLocation() override;
    std::string ReadFormField(int k) override;
    void Place(int left, int top, int width, int height) override;

    wxWebView& WebView() { return *view_; }

private:
    // One before-navigate event being handled; Navigate called meanwhile records its target
    // here to take that navigation's place.
    struct NavigationInHandler {
        std::optional<std::string> substitute;
    };

    void ConfigureBackend();
    void StartLoad(const std::string& url);
    void OnNavigating(wxWebViewEvent& event);
    void OnNavigated(wxWebViewEvent& event);
    void OnLoaded(wxWebViewEvent& event);
    bool IsFrameLoad(const std::string& url);
    void OnError(wxWebViewEvent& event);
    void OnNewWindow(wxWebViewEvent& event);
    void RaiseNavigateComplete(const std::string& url);
    std::string Evaluate(const std::string& script);
    quilvane::ErrorReport& Errors();

    wxWebView* view_ = nullptr;
    quilvane::BrowserEvents* events_ = nullptr;
    quilvane::ErrorReport* errors_ = nullptr;
    NavigationInHandler* innermostNavigation_ = nullptr;
    int handlerDepth_ = 0;
    int scriptDepth_ = 0;
    // State of a failed load (see OnLoaded): a LOADED still due for the page left in place,
    // and the URL under which WebKit shows its error page.
    bool staleLoadPending_ = false;
    std::optional<std::string> failedUrl_;
    // The newest top-level navigation requested or let through: an error for any other URL
    // is a load that a newer navigation cancelled.
    std::string latestNavigationUrl_;
    // Between a top-level page's commit and its load end, its frames start their own loads.
    bool mainFrameCommitted_ = false;
};

}  // namespace wxshell
