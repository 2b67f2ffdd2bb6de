/*
 * Shows each error in a modal box and keeps a flag set while the box is open. An error raised from
 * inside the box's loop is written to the overflow stream instead.
 */
#include "wxshell/message_box_error_report.h"

#include <wx/msgdlg.h>

namespace wxshell {

namespace {

void ShowWxMessageBox(const std::string& text, const std::string& caption) {
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxICON_ERROR);
}

}  // namespace

MessageBoxErrorReport::MessageBoxErrorReport(std::string caption)
    : MessageBoxErrorReport(std::move(caption), ShowWxMessageBox, std::cerr) {}

MessageBoxErrorReport::MessageBoxErrorReport(std::string caption, ModalBox box, std::ostream& overflow)
    : caption_(std::move(caption)), box_(std::move(box)), overflow_(overflow) {}

void MessageBoxErrorReport::ShowError(const std::string& message) {
    // A nested call, made while the box's own loop dispatches events.
    if (showing_) {
        overflow_ << caption_ << ": " << message << std::endl;
        return;
    }
    showing_ = true;
    try {
        box_(message, caption_);
    } catch (...) {
        showing_ = false;
        throw;
    }
    showing_ = false;
}

}  // namespace wxshell
