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

// What a report needs of its input files: read and decoded, only listed (names count), or
// listed with each file's size looked up from the folder held open (pictures the browser
// must not read whole are never shown).
enum class Use { Read, List, ListWithSizes };
struct Input {
    const char* folder;
    const char* pattern;
    Use use;
};
struct Report {
    const char* page;
    std::vector<Input> inputs;
};
const std::vector<Report> kReports = {
    {"admin2.html", {{"log/", "log*.dat", Use::Read}}},
    {"admin3.html", {{"log/", "log*.dat", Use::Read}}},
    {"admin4.html", {{"log/", "log*.dat", Use::Read}}},
    {"admin41.html", {{"log/", "log*.dat", Use::Read}}},
    {"admin6.html", {{"bbs/", "bbsData.dat", Use::Read}}},
    {"admin7.html", {{"prof_edit/", "*.dat", Use::Read}, {"prof_counter/", "*.dat", Use::List}}},
    {"admin8.html", {{"mail_log/", "log*.dat", Use::Read}}},
    {"admin81.html", {{"admin/data/", "spam_Mail.txt", Use::Read}}},
    {"admin83.html", {{"mail_photo/", "*.jpg", Use::ListWithSizes}, {"mail_log/", "log*.dat", Use::Read}}},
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
            switch (input.use) {
                case Use::Read:
                    amount += bench_support::ReadAndDecode(folder, input.pattern);
                    break;
                case Use::List:
                    amount += quilvane::FindFiles(folder, input.pattern).size();
                    break;
                case Use::ListWithSizes: {
                    const quilvane::HeldFolder held(folder);
                    for (const std::string& name : quilvane::FindFiles(held, input.pattern))
                        if (const auto facts = held.FactsOfName(name)) amount += facts->size;
                    break;
                }
            }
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
