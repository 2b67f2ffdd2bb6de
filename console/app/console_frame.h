#pragma once
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>

#include "console/admin_page_generator.h"
#include "console/console_shell.h"
#include "console/console_state.h"
#include "console/console_window.h"
#include "console/history_clearing.h"
#include "console/student_menu.h"
#include "quilvane/browser.h"
#include "quilvane/date_time.h"
#include "quilvane/error_report.h"
#include "wxshell/web_view_panel.h"

// The console's main window: the page area and its four buttons. It owns the console's
// state and logic parts; every handler is a call into them.
class ConsoleFrame : public wxFrame, public console::ConsoleWindow, public quilvane::BrowserEvents {
public:
    explicit ConsoleFrame(quilvane::ErrorReport& errors);

    // The start-up of the console; a failing step is reported and the window works on.
    void Start();

    // console::ConsoleWindow
    Size ClientSize() override;
    void SetClearButtonVisible(bool visible) override;
    void ShowMessage(const std::string& text) override;
    void Close() override;

    // quilvane::BrowserEvents
    void BeforeNavigate(const std::string& url) override;
    void NavigateComplete(const std::string& url) override;

private:
    wxButton* AddButton(const char* caption, int left, int top, int width, int height, bool largeFont);
    void OnResize(wxSizeEvent& event);

    quilvane::ErrorReport& errors_;
    wxPanel* page_ = nullptr;
    wxshell::WebViewPanel* browser_ = nullptr;
    wxButton* button2_ = nullptr;

    console::ConsoleState state_;
    console::PendingStudentMenu menu_;
    console::PendingHistoryClearing clearing_;
    quilvane::SystemClock clock_;
    std::unique_ptr<console::ConsoleShell> shell_;
    std::unique_ptr<console::AdminPageGenerator> generator_;
};
