#pragma once
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>

#include "console/console_program.h"
#include "console/console_window.h"
#include "quilvane/environment.h"
#include "quilvane/error_report.h"
#include "wxshell/web_view_panel.h"

namespace console {

// The console's main window: the page area and its four buttons. Every handler is a call
// into the console program.
class ConsoleFrame : public wxFrame, public console::ConsoleWindow {
public:
    ConsoleFrame(quilvane::ErrorReport& errors, const quilvane::Environment& environment);

    // The start-up of the console; a failing step is reported and the window works on.
    void Start();

    // console::ConsoleWindow
    Size ClientSize() override;
    void SetClearButtonVisible(bool visible) override;
    void ShowMessage(const std::string& text) override;
    void Close() override;

private:
    wxButton* AddButton(const char* caption, int left, int top, int width, int height, bool largeFont);
    void OnResize(wxSizeEvent& event);

    quilvane::ErrorReport& errors_;
    wxPanel* page_ = nullptr;
    wxshell::WebViewPanel* browser_ = nullptr;
    wxButton* clearHistoryButton_ = nullptr;

    std::unique_ptr<console::ConsoleProgram> program_;
};

}  // namespace console
