#pragma once
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/tglbtn.h>

#include <memory>
#include <vector>

#include "console/console_program.h"
#include "console/console_window.h"
#include "console/history_clearing.h"
#include "console/student_menu.h"
#include "quilvane/environment.h"
#include "quilvane/error_report.h"
#include "wxshell/web_view_panel.h"

namespace console {

// The console's main window: the page area and its four buttons, and the student-menu panel,
// built hidden. Every handler is a call into the console program.
class ConsoleFrame : public wxFrame, public ConsoleWindow, public ClearConfirmation {
public:
    ConsoleFrame(quilvane::ErrorReport& errors, const quilvane::Environment& environment);

    // The start-up of the console; a failing step is reported and the window works on. False,
    // once reported, when the console may not start where it is: the program then ends.
    bool Start();

    // console::ConsoleWindow
    Size ClientSize() override;
    void SetClearButtonVisible(bool visible) override;
    void ShowMessage(const std::string& text) override;
    void Close() override;

    // console::ClearConfirmation
    bool AskYesNo(const std::string& text, const std::string& caption) override;

private:
    // One pair of the student-menu panel: its label and its show and hide buttons, of which
    // exactly one is down.
    struct MenuPairButtons {
        MenuPair pair;
        wxToggleButton* show = nullptr;
        wxToggleButton* hide = nullptr;
    };

    wxButton* AddButton(const char* caption, int left, int top, int width, int height, bool largeFont);
    void BuildStudentMenuPanel();
    void ChooseMenuPart(MenuPair pair, bool shown);
    void ShowMenuSelection();
    void OnResize(wxSizeEvent& event);

    quilvane::ErrorReport& errors_;
    wxPanel* page_ = nullptr;
    wxshell::WebViewPanel* browser_ = nullptr;
    wxButton* clearHistoryButton_ = nullptr;
    std::vector<MenuPairButtons> menuPairButtons_;

    std::unique_ptr<console::ConsoleProgram> program_;
};

}  // namespace console
