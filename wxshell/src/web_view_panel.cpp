#include "wxshell/web_view_panel.h"

#include <webkit2/webkit2.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include <iostream>

#include "wxshell/browser_urls.h"
#include "wxshell/page_script.h"

namespace wxshell {

namespace {

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Until the program hands over its own report.
class StderrErrorReport : public quilvane::ErrorReport {
public:
    void ShowError(const std::string& message) override { std::cerr << "error: " << message << '\n'; }
};

// Element k of the first form, counted over all its elements in document order; the answer
// starts with "V" and the value, or "E" and the reason there is none.
std::string FormFieldScript(int k) {
    const std::string index = std::to_string(k);
    return "(function(k){var f=document.forms[0];"
           "if(!f)return 'EThe page shown has no form';"
           "var e=(k>=0)?f.elements[k]:undefined;"
           "if(!e)return 'EThe first form of the page has no element '+k;"
           "var v=e.value;"
           "if(v===undefined||v===null)return 'EElement '+k+' of the first form has no value';"
           "return 'V'+String(v);})(" +
           index + ")";
}

}  // namespace

WebViewPanel::WebViewPanel(wxWindow* parent, const std::string& firstTarget) : wxPanel(parent, wxID_ANY) {
    // Created with its first page: a view created empty keeps an about:blank history entry.
    const std::string firstUrl = LoadableUrl(firstTarget, nullptr);
    view_ = wxWebView::New(this, wxID_ANY, wxString::FromUTF8(firstUrl), wxDefaultPosition, GetClientSize(),
                           wxWebViewBackendDefault);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
    ConfigureBackend();
    view_->Bind(wxEVT_WEBVIEW_NAVIGATING, &WebViewPanel::OnNavigating, this);
    view_->Bind(wxEVT_WEBVIEW_NAVIGATED, &WebViewPanel::OnNavigated, this);
    view_->Bind(wxEVT_WEBVIEW_LOADED, &WebViewPanel::OnLoaded, this);
    view_->Bind(wxEVT_WEBVIEW_ERROR, &WebViewPanel::OnError, this);
    view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, &WebViewPanel::OnNewWindow, this);
}

WebViewPanel::~WebViewPanel() {
    view_->Unbind(wxEVT_WEBVIEW_NAVIGATING, &WebViewPanel::OnNavigating, this);
    view_->Unbind(wxEVT_WEBVIEW_NAVIGATED, &WebViewPanel::OnNavigated, this);
    view_->Unbind(wxEVT_WEBVIEW_LOADED, &WebViewPanel::OnLoaded, this);
    view_->Unbind(wxEVT_WEBVIEW_ERROR, &WebViewPanel::OnError, this);
    view_->Unbind(wxEVT_WEBVIEW_NEWWINDOW, &WebViewPanel::OnNewWindow, this);
}

void WebViewPanel::ConfigureBackend() {
    view_->EnableContextMenu(false);
    view_->EnableAccessToDevTools(false);
    auto* native = static_cast<WebKitWebView*>(view_->GetNativeBackend());
    WebKitSettings* settings = webkit_web_view_get_settings(native);
    // The pages of the data folder are Shift_JIS, not all of them declare it.
    webkit_settings_set_default_charset(settings, "Shift_JIS");
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
}

quilvane::ErrorReport& WebViewPanel::Errors() {
    static StderrErrorReport stderrReport;
    return errors_ ? *errors_ : stderrReport;
}

void WebViewPanel::Navigate(const std::string& target) {
    const std::string url = LoadableUrl(target, [this] { return CurrentLocation(); });
    if (innermostNavigation_) {
        innermostNavigation_->substitute = url;
        return;
    }
    StartLoad(url);
}

void WebViewPanel::StartLoad(const std::string& url) {
    // WebKit reports the cancellation of a pending load only after this returns.
    latestNavigationUrl_ = ReportedUrl(url);
    view_->LoadURL(wxString::FromUTF8(url));
}

void WebViewPanel::GoBack() {
    if (!view_->CanGoBack()) throw quilvane::BrowserError("There is no earlier page to go back to");
    latestNavigationUrl_.clear();  // named by its own before-navigate
    view_->GoBack();
}

std::string WebViewPanel::CurrentLocation() {
    // During a click's or submit's NAVIGATING, GetCurrentURL already names some targets;
    // the document's own location is the page still shown.
    try {
        return ReportedUrl(Evaluate("location.href"));
    } catch (const quilvane::BrowserError&) {
        return ReportedUrl(Utf8(view_->GetCurrentURL()));
    }
}

std::string WebViewPanel::ReadFormField(int k) {
    const std::string answer = Evaluate(FormFieldScript(k));
    if (answer.empty() || answer[0] != 'V')
        throw quilvane::BrowserError(answer.empty() ? "The form field could not be read" : answer.substr(1));
    return answer.substr(1);
}

void WebViewPanel::Place(int left, int top, int width, int height) {
    SetSize(left, top, width, height);
    Layout();
}

std::string WebViewPanel::Evaluate(const std::string& script) {
    ++scriptDepth_;
    try {
        std::string result = EvaluatePageScript(*view_, script);
        --scriptDepth_;
        return result;
    } catch (...) {
        --scriptDepth_;
        throw;
    }
}

void WebViewPanel::OnNavigating(wxWebViewEvent& event) {
    const std::string url = ReportedUrl(Utf8(event.GetURL()));
    // Frames of the page start their loads while it is loading; only the page's own
    // navigations are the program's business.
    if (mainFrameCommitted_ && IsFrameLoad(url)) return;
    NavigationInHandler navigation;
    NavigationInHandler* outer = innermostNavigation_;
    innermostNavigation_ = &navigation;
    ++handlerDepth_;
    quilvane::RunReported(Errors(), [&] {
        if (events_) events_->BeforeNavigate(url);
    });
    --handlerDepth_;
    innermostNavigation_ = outer;
    if (navigation.substitute) {
        // Loading from inside the policy decision would race the pending one: refuse it, then
        // load the substitute once the handler has returned. The refused URL never enters
        // history.
        event.Veto();
        CallAfter([this, substitute = *navigation.substitute] { StartLoad(substitute); });
    } else {
        latestNavigationUrl_ = url;
    }
}

// WebKit's policy decision does not say which frame navigates; a frame element of the shown
// document whose source is this URL does.
bool WebViewPanel::IsFrameLoad(const std::string& url) {
    std::string sources;
    try {
        sources = Evaluate(
            "Array.prototype.map.call(document.querySelectorAll('iframe,frame'),"
            "function(f){return f.src;}).join('\\n')");
    } catch (const quilvane::BrowserError&) {
        return false;
    }
    std::size_t start = 0;
    while (start <= sources.size()) {
        std::size_t end = sources.find('\n', start);
        if (end == std::string::npos) end = sources.size();
        if (end > start && ReportedUrl(sources.substr(start, end - start)) == url) return true;
        start = end + 1;
    }
    return false;
}

void WebViewPanel::OnNavigated(wxWebViewEvent& event) {
    mainFrameCommitted_ = true;
    staleLoadPending_ = false;
    if (failedUrl_ && ReportedUrl(Utf8(event.GetURL())) != *failedUrl_) failedUrl_.reset();
}

void WebViewPanel::OnLoaded(wxWebViewEvent& event) {
    mainFrameCommitted_ = false;
    const std::string url = ReportedUrl(Utf8(event.GetURL()));
    // After a failure WebKit ends the failed load with a LOADED for the page it stayed on,
    // then commits and loads its own error page under the failed URL: neither is a navigation
    // of the program.
    if (staleLoadPending_) {
        staleLoadPending_ = false;
        return;
    }
    if (failedUrl_ && url == *failedUrl_) {
        failedUrl_.reset();
        return;
    }
    RaiseNavigateComplete(url);
}

void WebViewPanel::OnError(wxWebViewEvent& event) {
    mainFrameCommitted_ = false;
    staleLoadPending_ = true;
    const std::string url = ReportedUrl(Utf8(event.GetURL()));
    // A load cancelled because a newer navigation was requested or let through never
    // completes.
    if (url != latestNavigationUrl_) return;
    // The requested URL completes here, once, so the program's area tests still see it.
    failedUrl_ = url;
    RaiseNavigateComplete(url);
}

void WebViewPanel::OnNewWindow(wxWebViewEvent& event) {
    // No second window: the page opens in this view, with its own before-navigate.
    view_->LoadURL(event.GetURL());
}

void WebViewPanel::RaiseNavigateComplete(const std::string& url) {
    ++handlerDepth_;
    quilvane::RunReported(Errors(), [&] {
        if (events_) events_->NavigateComplete(url);
    });
    --handlerDepth_;
}

}  // namespace wxshell
