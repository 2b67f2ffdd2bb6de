// The handset's heaviest action pages, each as the whole request (template, one pass over
// its file, scratch page), next to its floor: reading and decoding that file once. The
// folder is the class-year generator's at a handset's size: one log of 100,000 records and
// a board of 10,000 posts (QUILVANE_HANDSET_YEAR names a folder built beforehand).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_handset.h"
#include "class_year_folder.h"

namespace {

bench_support::ClassYearFolder& Folder() {
    static bench_support::ClassYearFolder folder{demo_tools::ClassYearSize{1, 100000, 10000, 0, 0, 0, 0},
                                                 "QUILVANE_HANDSET_YEAR"};
    return folder;
}

void FeeStatementOf100000Records(benchmark::State& run) {
    bench_support::BenchHandset handset(Folder().Data(), "PC01");
    for (auto _ : run) handset.Open("price/price.html");
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
    std::filesystem::remove(handset.ScratchPage(handset::PageArea::Fee));
}
BENCHMARK(FeeStatementOf100000Records)->Name("Page/price.html")->Unit(benchmark::kMillisecond);

void FloorOfFeeStatement(benchmark::State& run) {
    for (auto _ : run) benchmark::DoNotOptimize(bench_support::ReadAndDecode(Folder().At("log/"), "log_PC01.dat"));
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
}
BENCHMARK(FloorOfFeeStatement)->Name("Floor/price.html")->Unit(benchmark::kMillisecond);

void BoardOf10000Posts(benchmark::State& run) {
    // A handset of its own, so the visits it logs touch no log of the class year.
    bench_support::BenchHandset handset(Folder().Data(), "BENCH");
    for (auto _ : run) {
        // Asked for from the students' menu, the board only lists: the page being left is no
        // board form.
        run.PauseTiming();
        handset.Open("index.html");
        run.ResumeTiming();
        handset.Open("bbs/bbs.html");
    }
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
    std::filesystem::remove(handset.ScratchPage(handset::PageArea::Board));
}
BENCHMARK(BoardOf10000Posts)->Name("Page/bbs.html")->Unit(benchmark::kMillisecond);

void FloorOfBoard(benchmark::State& run) {
    for (auto _ : run) benchmark::DoNotOptimize(bench_support::ReadAndDecode(Folder().At("bbs/"), "bbsData.dat"));
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
}
BENCHMARK(FloorOfBoard)->Name("Floor/bbs.html")->Unit(benchmark::kMillisecond);

}  // namespace
