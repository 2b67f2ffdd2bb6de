#pragma once
#include <gtest/gtest.h>

#include <string>

#include "console/answer_reports.h"
#include "console/console_folders.h"
#include "console/console_state.h"
#include "fake_browser.h"
#include "fake_clock.h"
#include "temp_folder.h"

namespace console_test {

// A data folder with the console in data/admin, and what a report reaches.
class ReportTest : public ::testing::Test {
protected:
    ReportTest() {
        state.folders = console::DeriveConsoleFolders(dir / "data/admin");
        state.computerName = "TEACHER";
        state.localIpAddress = "10.0.0.9";
    }
    // Writes UTF-8 text under data/ as code page 932.
    void Write(const std::string& relative, const std::string& utf8) const { dir.WriteText("data/" + relative, utf8); }
    std::string Read(const std::string& relative) const { return dir.ReadText("data/" + relative); }

    fakes::TempFolder dir;
    console::ConsoleState state;
    fakes::FakeBrowser browser;
    fakes::FakeClock clock;
    console::ReportContext context{state, browser, clock};
};

}  // namespace console_test
