// Each console report over a class year (demo_tools::ClassYearSize's defaults), next to its
// floor: reading and decoding the report's input files once. Run each benchmark in its own
// process (scripts/bench.sh does), so no report inherits another's memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "allocator_thresholds.h"
#include "run_registered.h"
#include "class_year_folder.h"
#include "fake_clock.h"
#include "program_console.h"
#include "quilvane/file_search.h"

namespace {

// Input files of a report: read and decoded (pattern of files), or only listed (names count).
struct Input {
    const char* folder;
    const char* pattern;
    bool read;
};
struct Report {
    const char* page;
    std::vector<Input> inputs;
};
const std::vector<Report> kReports = {
    {"admin2.html", {{"log/", "log*.dat", true}}},
    {"admin3.html", {{"log/", "log*.dat", true}}},
    {"admin4.html", {{"log/", "log*.dat", true}}},
    {"admin41.html", {{"log/", "log*.dat", true}}},
    {"admin6.html", {{"bbs/", "bbsData.dat", true}}},
    {"admin7.html", {{"prof_edit/", "*.dat", true}, {"prof_counter/", "*.dat", false}}},
    {"admin8.html", {{"mail_log/", "log*.dat", true}}},
    {"admin81.html", {{"admin/data/", "spam_Mail.txt", true}}},
    {"admin83.html", {{"mail_photo/", "*.jpg", false}, {"mail_log/", "log*.dat", true}}},
};

bench_support::ClassYearFolder& Year() {
    static bench_support::ClassYearFolder year{demo_tools::ClassYearSize{}};
    return year;
}

// The real console, started in the class year's admin folder, asked for the page again and again.
void GenerateReport(benchmark::State& run, const char* page) {
    auto& year = Year();
    fakes::FakeClock clock;
    fakes::ProgramConsole console(year.Data("admin"), "BENCH", "192.168.0.5", clock);
    console.Start();
    const std::string url = year.Data("admin/data/") + page;
    for (auto _ : run) {
        console.browser.navigations.clear();
        console.program.BeforeNavigate(url);
    }
    // The browser was sent to the scratch page the report was written to.
    const std::string scratchPage = console.browser.navigations.back();
    run.counters["page_MB"] = std::filesystem::file_size(scratchPage) / 1e6;
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
    std::filesystem::remove(scratchPage);
}

void ReadInputs(benchmark::State& run, const std::vector<Input>& inputs) {
    auto& year = Year();
    for (auto _ : run) {
        std::size_t amount = 0;
        for (const Input& input : inputs) {
            const quilvane::DataPath folder = year.At(input.folder);
            amount += input.read ? bench_support::ReadAndDecode(folder, input.pattern)
                                 : quilvane::FindFiles(folder, input.pattern).size();
        }
        benchmark::DoNotOptimize(amount);
    }
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
}

}  // namespace

int main(int argc, char** argv) {
    bench_support::FixAllocatorThresholds();
    for (const Report& report : kReports) {
        benchmark::RegisterBenchmark((std::string("Report/") + report.page).c_str(), GenerateReport, report.page)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Floor/") + report.page).c_str(), ReadInputs, report.inputs)
            ->Unit(benchmark::kMillisecond);
    }
    return bench_support::RunRegistered(argc, argv);
}
