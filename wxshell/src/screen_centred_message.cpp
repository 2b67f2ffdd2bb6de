#include "wxshell/screen_centred_message.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "quilvane/text_util.h"

namespace wxshell {

namespace {

// The message box lays itself out and centres itself when it is shown; every centring it
// asks for is made on the screen.
class ScreenCentredMessageDialog : public wxGenericMessageDialog {
public:
    using wxGenericMessageDialog::wxGenericMessageDialog;

protected:
    void DoCentre(int direction) override { wxGenericMessageDialog::DoCentre(direction | wxCENTRE_ON_SCREEN); }
};

}  // namespace

void ShowScreenCentredMessage(const std::string& text, const std::string& caption) {
    ScreenCentredMessageDialog box(nullptr, wxString::FromUTF8(quilvane::ReplacedAll(text, "\r\n", "\n")),
                                   wxString::FromUTF8(caption), wxOK);
    box.ShowModal();
}

}  // namespace wxshell
