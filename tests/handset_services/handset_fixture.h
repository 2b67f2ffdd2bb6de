#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "program_handset.h"
#include "quilvane/paths.h"
#include "quilvane/text_util.h"
#include "temp_folder.h"
#include "text_lines.h"

// A classroom folder that start-up accepts (with these profile questions) and the folders of
// the service pages.
inline void PrepareDataFolder(const fakes::TempFolder& folder,
                              std::initializer_list<const char*> questions = {"パスワード", "ニックネーム"}) {
    fakes::FurnishForStartUp(folder, questions);
    for (const char* sub : {"data/risk", "data/number", "data/price", "data/fortune"}) folder.MakeFolder(sub);
}

// A template whose markers stand out in the generated page.
inline std::string MarkedTemplate(const std::string& title) {
    return "<html><body>\n<h1>" + title +
           "</h1>\n<p>[<!--quilvaneName-->]</p>\n<table>[<!--quilvaneLAN-->]</table>\n</body></html>\n";
}

// One handset of the real program on a classroom folder, with a clock of its own. A test
// furnishes the folder, starts the handset and drives it as its browser would. Several may
// share one folder.
class ServiceHandset : public fakes::ClockedHandset {
public:
    using fakes::ClockedHandset::ClockedHandset;

    // Start-up; the start page it sent the browser to is forgotten, so a test sees only where
    // its own requests sent the browser.
    void Start() {
        fakes::ProgramHandset::Start();
        browser.navigations.clear();
    }

    // The first half of a navigation only: the browser announces a page of the data folder
    // and the page server answers; nothing has loaded yet.
    void Request(const std::string& relative) {
        program.BrowserEvents().BeforeNavigate("file://" + Paths().data.Root() + relative);
    }
    // The second half: the page the browser was last sent to finishes loading.
    void CompleteLast() {
        const std::string url = quilvane::FileUrl(browser.navigations.back());
        browser.location = url;
        program.BrowserEvents().NavigateComplete(url);
    }

    // The activity log's records, without the empty first line.
    std::vector<std::string> LogRecords() const {
        std::vector<std::string> records;
        const std::string text = quilvane::FromCp932(fakes::TempFolder::GetBytes(Paths().activityLog));
        for (const std::string& line : fakes::Split(text, "\r\n"))
            if (!line.empty()) records.push_back(line);
        return records;
    }
};
