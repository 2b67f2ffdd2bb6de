#include <wx/app.h>

#include "phone_frame.h"
#include "quilvane/environment.h"
#include "wxshell/program_start.h"

namespace handset {

// The handset program: one phone-shaped window; everything runs on the GUI thread.
class HandsetApp : public wxApp {
public:
    bool OnInit() override {
        wxshell::PrepareProgramStart();
        SetAppDisplayName(wxString::FromUTF8("スマートフォン指導用ソフトQuilvaneZER3"));
        auto* frame = new PhoneFrame(quilvane::RealEnvironment(clock_));
        // Start-up dresses the window before it is first shown, so it never appears bare.
        frame->Start();
        frame->Show();
        return true;
    }

private:
    quilvane::SystemClock clock_;
};

}  // namespace handset

wxIMPLEMENT_APP(handset::HandsetApp);
