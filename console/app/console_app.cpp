/*
 * Starts the wx application: OnInit prepares program start, names the app, builds the console
 * frame over the real environment and runs its start-up. The clock and error report are members,
 * so they outlive the frame that uses them.
 */
#include <wx/app.h>

#include "console/console_shell.h"
#include "console_frame.h"
#include "quilvane/environment.h"
#include "wxshell/message_box_error_report.h"
#include "wxshell/program_start.h"

namespace console {

// The console program: the wx application and its one window.
class ConsoleApp : public wxApp {
public:
    bool OnInit() override {
        wxshell::PrepareProgramStart();
        SetAppDisplayName(wxString::FromUTF8(kApplicationTitle));
        auto* frame = new ConsoleFrame(errors_, quilvane::RealEnvironment(clock_));
        if (!frame->Start()) {
            // A frame that refused start-up is destroyed unshown, and returning false ends the
            // program.
            frame->Destroy();
            return false;
        }
        frame->Show();
        return true;
    }

private:
    quilvane::SystemClock clock_;
    wxshell::MessageBoxErrorReport errors_{kApplicationTitle};
};

}  // namespace console

wxIMPLEMENT_APP(console::ConsoleApp);
