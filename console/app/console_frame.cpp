#include "console_frame.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/iconbndl.h>
#include <wx/settings.h>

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
    : wxFrame(nullptr, wxID_ANY, Text(console::kWindowCaption), wxPoint(0, 0), wxDefaultSize,
              wxDEFAULT_FRAME_STYLE),
      errors_(errors) {
    SetClientSize(1217, 639);
    SetIcons(ConsoleIcons());
    page_ = new wxPanel(this, wxID_ANY);
    page_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
    page_->SetFont(wxFont(wxFontInfo(wxSize(0, 11)).FaceName("Tahoma")));

    // The page area first, so the buttons created after it stay in front of it.
    browser_ = new wxshell::WebViewPanel(page_, "about:blank");
    browser_->SetSize(0, 0, 1210, 581);
    AddButton("■クイルベンZER3　管理者用メインメニューへ戻る", 408, 595, 400, 36, true)
        ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { quilvane::RunReported(errors_, [&] { program_->BackToMainMenu(); }); });
    clearHistoryButton_ = AddButton("■クイルベンLAN2 履歴の消去", 462, 333, 300, 36, true);
    clearHistoryButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { quilvane::RunReported(errors_, [&] { program_->ClearHistory(); }); });
    AddButton("×　管理者用メニューの終了", 896, 595, 225, 36, true)
        ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { program_->Quit(); });
    AddButton("バージョン表示", 1127, 595, 82, 36, false)
        ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { program_->ShowVersion(); });

    program_ = std::make_unique<console::ConsoleProgram>(*browser_, *this, environment);
    browser_->SetErrorReport(errors_);
    browser_->SetEvents(*program_);
    Bind(wxEVT_SIZE, &ConsoleFrame::OnResize, this);
}

wxButton* ConsoleFrame::AddButton(const char* caption, int left, int top, int width, int height, bool largeFont) {
    auto* button = new wxButton(page_, wxID_ANY, Text(caption), wxPoint(left, top), wxSize(width, height));
    if (largeFont) button->SetFont(wxFont(wxFontInfo(wxSize(0, 19)).FaceName("Tahoma")));
    button->Raise();
    return button;
}

void ConsoleFrame::Start() {
    quilvane::RunReported(errors_, [&] { program_->Start(); });
}

console::ConsoleWindow::Size ConsoleFrame::ClientSize() {
    const wxSize size = GetClientSize();
    return {size.GetWidth(), size.GetHeight()};
}

void ConsoleFrame::SetClearButtonVisible(bool visible) { clearHistoryButton_->Show(visible); }

void ConsoleFrame::ShowMessage(const std::string& text) {
    wxshell::ShowScreenCentredMessage(text, wxTheApp->GetAppDisplayName().utf8_string());
}

void ConsoleFrame::Close() { wxFrame::Close(); }

void ConsoleFrame::OnResize(wxSizeEvent& event) {
    event.Skip();  // the frame still stretches its panel
    if (program_) program_->FitBrowserToClient();
}

}  // namespace console
