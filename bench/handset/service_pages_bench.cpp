// A term of heavy use: a fee statement over a log of 100,000 records and a board of 10,000
// posts, each as the whole request (template, one pass over the file, scratch page).
#include <benchmark/benchmark.h>

#include <string>

#include "fake_browser.h"
#include "fake_clock.h"
#include "handset/activity_log.h"
#include "handset/page_context.h"
#include "quilvane/text_file.h"
#include "quilvane/action_vocabulary.h"
#include "services/board.h"
#include "services/fee_statement.h"
#include "temp_folder.h"

namespace {

struct BenchHandset {
    explicit BenchHandset(const fakes::TempFolder& folder)
        : paths(folder.path(), "PC01"), log(paths, state, clock), ctx(state, paths, browser, log, clock) {
        state.computerName = "PC01";
        state.localIpAddress = "10.0.0.1";
    }
    handset::HandsetState state;
    handset::HandsetPaths paths;
    fakes::FakeBrowser browser;
    fakes::FakeClock clock;
    handset::ActivityLog log;
    handset::PageContext ctx;
};

const char* const kTemplate =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head>\n"
    "<body><p><!--quilvaneName--></p>\n<table><!--quilvaneLAN--></table></body></html>\n";

void FeeStatementOf100000Records(benchmark::State& bench) {
    fakes::TempFolder folder;
    folder.WriteText("data/price/price.html", kTemplate);
    const char* actions[] = {quilvane::vocabulary::kBoard, quilvane::vocabulary::kNameFortune,
                             quilvane::vocabulary::kMailSent, quilvane::vocabulary::kAdultSite,
                             quilvane::vocabulary::kStudyTitles[2], quilvane::vocabulary::kProfile};
    std::string log = "\r\n";
    for (int i = 0; i < 100000; ++i)
        log += std::string("PC01,10.0.0.1,2026/12/17 9:05:07,") + actions[i % 6] + ",山田, 太郎\r\n";
    folder.WriteText("data/log/log_PC01.dat", log);
    BenchHandset handset(folder);
    for (auto _ : bench) handset::ShowFeeStatement(handset.ctx);
    bench.counters["records"] = 100000;
}
BENCHMARK(FeeStatementOf100000Records)->Unit(benchmark::kMillisecond);

void BoardOf10000Posts(benchmark::State& bench) {
    fakes::TempFolder folder;
    folder.WriteText("data/bbs/bbs.html", kTemplate);
    folder.MakeFolder("data/log");
    std::string store = "\r\n";
    for (int i = 0; i < 10000; ++i)
        store += "PC" + std::to_string(i % 40) + "#c#10.0.0.1#c#2026/12/17 9:05:07#c#名前" + std::to_string(i) +
                 "#c#こんにちは <b>みんな</b> & よろしく\r\n";
    folder.WriteText("data/bbs/bbsData.dat", store);
    folder.WriteBytes("data/log/log_PC01.dat", "\r\n");
    BenchHandset handset(folder);
    for (auto _ : bench) {
        handset::ShowBoard(handset.ctx);  // lists only: the page being left is not the board form
        bench.PauseTiming();
        folder.WriteBytes("data/log/log_PC01.dat", "\r\n");  // keep the log from growing
        bench.ResumeTiming();
    }
    bench.counters["posts"] = 10000;
}
BENCHMARK(BoardOf10000Posts)->Unit(benchmark::kMillisecond);

}  // namespace
