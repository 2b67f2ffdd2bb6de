#include <wx/app.h>

#include "phone_frame.h"
#include "program/handset_program.h"
#include "quilvane/environment.h"
#include "wxshell/program_start.h"

namespace handset {

// The handset program: one phone-shaped window; everything runs on the GUI thread.
class HandsetApp : public wxApp {
public:
    bool OnInit() override {
        wxshell::PrepareProgramStart();
        SetAppDisplayName(wxString::FromUTF8(kApplicationTitle));
        auto* frame = new PhoneFrame(quilvane::RealEnvironment(clock_));
        // Start-up dresses the window before it is first shown, so it never appears bare; in a
        // folder without a classroom, or one this account may not write, it has said so, and the
        // program ends unshown.
        if (!frame->Start()) {
            frame->Destroy();
            return false;
        }
        frame->Show();
        return true;
    }

private:
    quilvane::SystemClock clock_;
};

}  // namespace handset

wxIMPLEMENT_APP(handset::HandsetApp);
