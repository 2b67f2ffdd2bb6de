// The wx application exists for the whole run without a main loop; tests pump events
// themselves (event_pump.h).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

#include "wxshell/program_start.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) return 2;
    wxshell::PrepareProgramStart();
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
