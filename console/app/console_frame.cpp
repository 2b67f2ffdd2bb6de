/*
 * Builds the console's main window, forwards its clicks, resizes and browser events to a
 * ConsoleProgram, and shows the program's messages and questions. The window has fixed pixel
 * positions: a panel holding the web view, four buttons on top of it and a student-menu panel that
 * is built hidden. The program is made once the browser and frame exist, because it takes both by
 * reference. Most button actions and start-up run through quilvane::RunReported or RunStartUp with
 * the frame's error report.
 */
#include "console_frame.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/iconbndl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "wxshell/screen_centred_message.h"

namespace console {

namespace {

wxString Text(const std::string& utf8) { return wxString::FromUTF8(utf8); }

// The program's own icon in four sizes: a report sheet with table lines on the console's blue.
wxIconBundle ConsoleIcons() {
    wxIconBundle icons;
    for (int size : {16, 24, 32, 48}) {
        wxBitmap bitmap(size, size, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(0x55, 0x77, 0xaa)));
            dc.Clear();
            // For size 48 the margin is 8: the sheet is drawn at (8,4) as 32 by 40, with lines at
            // y 16, 24 and 32. For size 16 the margin is 2, with lines at y 4, 6, 8, 10 and 12.
            const int margin = size / 6;
            dc.SetPen(wxPen(wxColour(0x33, 0x44, 0x66)));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(margin, margin / 2, size - 2 * margin, size - margin);
            for (int y = margin + size / 6; y < size - margin; y += size / 6)
                dc.DrawLine(margin + 2, y, size - margin - 2, y);
        }
        wxIcon icon;
        icon.CopyFromBitmap(bitmap);
        icons.AddIcon(icon);
    }
    return icons;
}

}  // namespace

ConsoleFrame::ConsoleFrame(quilvane::ErrorReport& errors, const quilvane::Environment& environment)
    : wxFrame(nullptr, wxID_ANY, Text(console::kWindowCaption), wxPoint(0, 0), wxDefaultSize, wxDEFAULT_FRAME_STYLE),
      errors_(errors) {
    // Every control below is placed in absolute pixels within this client area.
    SetClientSize(1217, 639);
    SetIcons(ConsoleIcons());
    page_ = new wxPanel(this, wxID_ANY);
    page_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
    page_->SetFont(wxFont(wxFontInfo(wxSize(0, 11)).FaceName("Tahoma")));

    // The page area first, so the buttons created after it stay in front of it.
    browser_ = new wxshell::WebViewPanel(page_, "about:blank");
    // Only the starting size; OnResize refits it through the program once the window is resized.
    browser_->SetSize(0, 0, console::kBrowserStartWidth, console::kBrowserStartHeight);
    AddButton("■クイルベンZER3　管理者用メインメニューへ戻る", 408, 595, 400, 36, true)
        ->Bind(wxEVT_BUTTON,
               [this](wxCommandEvent&) { quilvane::RunReported(errors_, [&] { program_->BackToMainMenu(); }); });
    clearHistoryButton_ = AddButton("■クイルベンLAN2 履歴の消去", 462, 333, 300, 36, true);
    clearHistoryButton_->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { quilvane::RunReported(errors_, [&] { program_->ClearHistory(); }); });
    AddButton("×　管理者用メニューの終了", 896, 595, 225, 36, true)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        program_->Quit();
    });
    AddButton("バージョン表示", 1127, 595, 82, 36, false)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        program_->ShowVersion();
    });

    // BuildStudentMenuPanel reads program_, so it has to come after this line. The button lambdas
    // reach program_ only when clicked.
    program_ = std::make_unique<ConsoleProgram>(*browser_, *this, *this, environment);
    BuildStudentMenuPanel();
    browser_->SetErrorReport(errors_);
    // The browser's events go to the program, which passes each navigation to its page generator.
    browser_->SetEvents(*program_);
    Bind(wxEVT_SIZE, &ConsoleFrame::OnResize, this);
}

// Every button is a child of page_. Raise keeps it above the web view, which was created first.
wxButton* ConsoleFrame::AddButton(const char* caption, int left, int top, int width, int height, bool largeFont) {
    auto* button = new wxButton(page_, wxID_ANY, Text(caption), wxPoint(left, top), wxSize(width, height));
    if (largeFont) button->SetFont(wxFont(wxFontInfo(wxSize(0, 19)).FaceName("Tahoma")));
    button->Raise();
    return button;
}

void ConsoleFrame::BuildStudentMenuPanel() {
    // Every control of the panel is created hidden, and nothing shows them.
    auto hidden = [](wxWindow* control) { control->Hide(); };
    const wxFont labelFont(wxFontInfo(wxSize(0, 16)).FaceName("Tahoma"));
    auto* heading = new wxStaticText(page_, wxID_ANY, Text(kMenuPanelHeading), wxPoint(8, 426), wxSize(285, 13));
    heading->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME));
    hidden(heading);
    for (const MenuPairInfo& info : kMenuPairs) {
        auto* label = new wxStaticText(page_, wxID_ANY, Text(info.label), wxPoint(8, info.labelTop));
        label->SetFont(labelFont);
        hidden(label);
        MenuPairButtons buttons{info.pair};
        buttons.show =
            new wxToggleButton(page_, wxID_ANY, Text(kShowCaption), wxPoint(168, info.buttonTop), wxSize(65, 22));
        buttons.hide =
            new wxToggleButton(page_, wxID_ANY, Text(kHideCaption), wxPoint(239, info.buttonTop), wxSize(65, 22));
        hidden(buttons.show);
        hidden(buttons.hide);
        // The pair is copied so that each lambda keeps its own pair after the loop has moved on.
        const MenuPair pair = info.pair;
        buttons.show->Bind(wxEVT_TOGGLEBUTTON, [this, pair](wxCommandEvent&) { ChooseMenuPart(pair, true); });
        buttons.hide->Bind(wxEVT_TOGGLEBUTTON, [this, pair](wxCommandEvent&) { ChooseMenuPart(pair, false); });
        menuPairButtons_.push_back(buttons);
    }
    // Changes made elsewhere in the menu settings also bring the toggles back in line. The call
    // after it sets their first state.
    program_->StudentMenu().OnSelectionChanged([this] { ShowMenuSelection(); });
    ShowMenuSelection();
}

void ConsoleFrame::ChooseMenuPart(MenuPair pair, bool shown) {
    quilvane::RunReported(errors_, [&] { program_->StudentMenu().Choose(pair, shown); });
    // This runs whatever Choose did. Clicking a toggle that is already down would lift it, so both
    // toggles are reset from the stored selection.
    ShowMenuSelection();
}

void ConsoleFrame::ShowMenuSelection() {
    // Exactly one button of a pair is down, as in a group of speed buttons.
    for (const MenuPairButtons& buttons : menuPairButtons_) {
        // When Shown is true, the show toggle is down and the hide toggle is up; when it is false,
        // the other way round.
        const bool shown = program_->StudentMenu().Shown(buttons.pair);
        buttons.show->SetValue(shown);
        buttons.hide->SetValue(!shown);
    }
}

bool ConsoleFrame::Start() {
    // A false result makes OnInit destroy this frame before it is ever shown.
    return quilvane::RunStartUp(errors_, [&] { program_->Start(); });
}

console::ConsoleWindow::Size ConsoleFrame::ClientSize() {
    const wxSize size = GetClientSize();
    return {size.GetWidth(), size.GetHeight()};
}

void ConsoleFrame::SetClearButtonVisible(bool visible) { clearHistoryButton_->Show(visible); }

bool ConsoleFrame::AskYesNo(const std::string& text, const std::string& caption) {
    // Only an explicit Yes clears: a box closed any other way answers no.
    return wxMessageBox(Text(text), Text(caption), wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

void ConsoleFrame::ShowMessage(const std::string& text) {
    // The message is centred on the screen, not on this frame. Its caption is the display name
    // OnInit set.
    wxshell::ShowScreenCentredMessage(text, wxTheApp->GetAppDisplayName().utf8_string());
}

// The base class is named, so the ConsoleWindow override does not call itself.
void ConsoleFrame::Close() { wxFrame::Close(); }

void ConsoleFrame::OnResize(wxSizeEvent& event) {
    event.Skip();  // the frame still stretches its panel
    // Guards against a size event that arrives while program_ is still empty.
    if (program_) program_->FitBrowserToClient();
}

}  // namespace console
