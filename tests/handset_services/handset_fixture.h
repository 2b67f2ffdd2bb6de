#pragma once
#include <string>
#include <vector>

#include "fake_browser.h"
#include "fake_clock.h"
#include "handset/activity_log.h"
#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "handset/page_context.h"
#include "quilvane/text_util.h"
#include "temp_folder.h"

// One handset on a data folder: its state, a fake browser and clock, the real activity log
// and page context. Several handsets may share one folder.
struct TestHandset {
    TestHandset(const fakes::TempFolder& folder, const std::string& name, const std::string& ip)
        : TestHandset(folder.path(), name, ip) {}
    // A handset whose work folder is any folder, such as one inside the test's folder.
    TestHandset(const std::string& workFolder, const std::string& name, const std::string& ip)
        : paths(workFolder, name), log(paths, state, clock), ctx(state, paths, browser, log, clock) {
        state.computerName = name;
        state.localIpAddress = ip;
    }

    // The log's records, without the empty first line.
    std::vector<std::string> LogRecords(const fakes::TempFolder& folder) const {
        std::vector<std::string> records;
        for (const std::string& line :
             quilvane::SplitText(folder.ReadText("data/log/log_" + paths.computerName + ".dat"), "\r\n"))
            if (!line.empty()) records.push_back(line);
        return records;
    }
    std::string ScratchPage(handset::PageArea area) const { return paths.ScratchPage(area).Full(); }
    std::string FileUrl(const std::string& path) const { return "file://" + path; }

    handset::HandsetState state;
    handset::HandsetPaths paths;
    fakes::FakeBrowser browser;
    fakes::FakeClock clock;
    handset::ActivityLog log;
    handset::PageContext ctx;
};

// A data folder with the per-machine log of PC01 and the shared board store created as at
// start-up (one empty line each).
inline void PrepareDataFolder(const fakes::TempFolder& folder) {
    for (const char* sub : {"data/log", "data/bbs", "data/risk", "data/number", "data/price", "data/fortune"})
        folder.MakeFolder(sub);
    folder.WriteBytes("data/log/log_PC01.dat", "\r\n");
    folder.WriteBytes("data/bbs/bbsData.dat", "\r\n");
}

// A template whose markers stand out in the generated page.
inline std::string MarkedTemplate(const std::string& title) {
    return "<html><body>\n<h1>" + title +
           "</h1>\n<p>[<!--quilvaneName-->]</p>\n<table>[<!--quilvaneLAN-->]</table>\n</body></html>\n";
}
