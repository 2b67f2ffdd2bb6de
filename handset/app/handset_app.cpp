#include <wx/app.h>

#include "phone_frame.h"
#include "quilvane/environment.h"
#include "wxshell/program_start.h"

// The handset program: one phone-shaped window; everything runs on the GUI thread.
class HandsetApp : public wxApp {
public:
    bool OnInit() override {
        wxshell::PrepareProgramStart();
        SetAppDisplayName(wxString::FromUTF8("スマートフォン指導用ソフトQuilvaneZER3"));
        auto* frame = new PhoneFrame(quilvane::RealEnvironment(clock_));
        // Start-up dresses the window before it is first shown, as the form's creation did.
        frame->Start();
        frame->Show();
        return true;
    }

private:
    quilvane::SystemClock clock_;
};

wxIMPLEMENT_APP(HandsetApp);
