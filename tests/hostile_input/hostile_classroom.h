#pragma once
#include <string>

#include "fake_clock.h"
#include "program_console.h"
#include "program_handset.h"
#include "quilvane/cp932.h"
#include "temp_folder.h"

// What the hostile tests' classrooms share: handsets that run from "work" below the temp
// folder, the console on "work/data/admin", four profile questions.
namespace hostile {

// What both programs read at start-up.
inline void FurnishBothPrograms(const fakes::TempFolder& root) {
    fakes::FurnishForStartUp(root, {"質問0", "質問1", "質問2", "質問3"}, "work");
    fakes::FurnishConsoleForStartUp(root, "work");
}

// The fortune texts: a numbered line for each of the 85 a subject's checksum picks from.
inline std::string FortuneMessages() {
    std::string messages;
    for (int i = 1; i <= 85; ++i) messages += "message " + std::to_string(i) + "\r\n";
    return messages;
}

// A page template whose markers stand out: the title, the name marker, the content marker in a
// table (one with a border, where a profile's password form goes).
inline std::string MarkedTemplate(const std::string& title) {
    return "<html><body><h1>" + title +
           "</h1>\r\n<p><!--quilvaneName--></p>\r\n<table border=\"1\"><!--quilvaneLAN--></table>\r\n"
           "</body></html>\r\n";
}

// A page as the browser shows it, by the path it was sent to.
inline std::string PageAt(const std::string& full) { return quilvane::FromCp932(fakes::TempFolder::GetBytes(full)); }

// A classroom of one handset, PC01, and the console in a temp folder. A test's classroom
// furnishes what it needs in its constructor, then starts both programs.
struct ClassroomBase {
    // Both programs read what they read at start-up, then start.
    void StartBoth() {
        FurnishBothPrograms(root);
        pc01.Start();
        teacher.Start();
    }
    std::string Data(const std::string& relative) const { return root / ("work/data/" + relative); }
    // The page the handset's browser was last sent to.
    std::string Shown() const { return PageAt(pc01.browser.navigations.back()); }

    fakes::TempFolder root;
    fakes::FakeClock clock;
    fakes::ProgramHandset pc01{root / "work", "PC01", "10.0.0.1", clock};
    fakes::ProgramConsole teacher{root / "work/data/admin", "TEACHER", "10.0.0.100", clock};
};

}  // namespace hostile
