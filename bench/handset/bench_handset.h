#pragma once
#include <filesystem>
#include <string>

#include "fake_browser.h"
#include "fake_clock.h"
#include "handset/activity_log.h"
#include "handset/page_context.h"

namespace bench_support {

// One handset's logic on a data folder, with a fake browser and clock: what a request needs.
struct BenchHandset {
    BenchHandset(const std::string& dataDir, const std::string& computer)
        : paths(std::filesystem::path(dataDir).parent_path().string(), computer),
          log(paths, state, clock),
          ctx(state, paths, browser, log, clock) {
        state.computerName = computer;
        state.localIpAddress = "192.168.0.101";
    }
    handset::HandsetState state;
    handset::HandsetPaths paths;
    fakes::FakeBrowser browser;
    fakes::FakeClock clock;
    handset::ActivityLog log;
    handset::PageContext ctx;
};

}  // namespace bench_support
