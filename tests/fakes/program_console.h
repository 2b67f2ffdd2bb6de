#pragma once
#include <stdexcept>
#include <string>

#include "console/console_folders.h"
#include "console/console_program.h"
#include "fake_browser.h"
#include "fake_clear_confirmation.h"
#include "fake_console_window.h"
#include "quilvane/cp932.h"
#include "quilvane/date_time.h"
#include "quilvane/paths.h"
#include "temp_folder.h"

namespace fakes {

// What the console's start-up reads in a classroom folder besides its own pages: the students'
// menu page (kept when the test wrote one) and the chat admin script's template. workFolder
// names the handsets' work folder below the temp folder ("": the temp folder itself).
inline void FurnishConsoleForStartUp(const TempFolder& folder, const std::string& workFolder = "") {
    const std::string data = (workFolder.empty() ? "" : workFolder + "/") + "data/";
    if (!folder.Exists(data + "index.html")) folder.WriteText(data + "index.html", "<html></html>\r\n");
    folder.WriteText(data + "kyouzai/contents/gurucha/kanri_gurucha0.js", "//quilvaneAdminChatPaths\r\n");
}

// The console as the program wires it, run from workFolder (a classroom's data/admin); the
// browser, the window and the clearing's question are fakes. Several may run on one folder.
class ProgramConsole {
public:
    ProgramConsole(const std::string& workFolder, const std::string& name, const std::string& ip,
                   quilvane::Clock& clock)
        : program(browser, window, confirmation,
                  {workFolder, [name] { return name; }, [ip] { return ip; }, [](int) { return 0; }, clock}),
          pageDir_(console::DeriveConsoleFolders(workFolder).pages.Full() + "/") {}
    ProgramConsole(const ProgramConsole&) = delete;
    ProgramConsole& operator=(const ProgramConsole&) = delete;

    void Start() { program.Start(); }

    // The browser announces an admin page of the console's page folder; the console writes the
    // page (its report) and sends the browser there. Returns what the browser then shows.
    std::string Report(const std::string& page) {
        const std::size_t before = browser.navigations.size();
        program.BeforeNavigate(quilvane::FileUrl(pageDir_ + page));
        if (browser.navigations.size() == before) throw std::runtime_error(page + " sent the browser nowhere");
        return quilvane::FromCp932(TempFolder::GetBytes(browser.navigations.back()));
    }

    FakeBrowser browser;
    FakeConsoleWindow window;
    FakeClearConfirmation confirmation;
    console::ConsoleProgram program;

private:
    std::string pageDir_;
};

}  // namespace fakes
