// Every reader of either program with its file replaced by a 2 GB sparse file and by a file
// holding one 300 MB line, next to the same request on the class-year folder: time and peak
// memory, each benchmark alone in its process (scripts/bench.sh runs them so). The planted file
// stands in the class-year folder only while its benchmark runs. The 300 MB line is made once
// per run (QUILVANE_HUGE_LINE names it; without it the benchmark makes its own).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_handset.h"
#include "class_year_folder.h"
#include "fake_clock.h"
#include "program_console.h"
#include "quilvane/file_search.h"
#include "quilvane/mail_record.h"
#include "allocator_thresholds.h"
#include "run_registered.h"

namespace {

namespace fs = std::filesystem;

bench_support::ClassYearFolder& Year() {
    static bench_support::ClassYearFolder year{demo_tools::ClassYearSize{}};
    return year;
}

// The file of one line of 300 MB ("x" and a line break).
class HugeLineFile {
public:
    HugeLineFile() {
        if (const char* given = std::getenv("QUILVANE_HUGE_LINE"); given != nullptr && *given != '\0') {
            path_ = given;
            return;
        }
        root_ = fakes::MakeTempFolder("quilvane-huge-line");
        path_ = root_ + "/line.dat";
        std::ofstream out(path_, std::ios::binary);
        const std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 300; ++i) out << chunk;
        out << "\r\n";
    }
    ~HugeLineFile() {
        if (!root_.empty()) fs::remove_all(root_);
    }
    const std::string& Path() const { return path_; }

private:
    std::string root_;
    std::string path_;
};

const std::string& HugeLine() {
    static HugeLineFile file;
    return file.Path();
}

enum class Planted { SparseFile, HugeLine };

// The planted file in place of the class year's own, which is set aside meanwhile. A request
// that writes its file (the mail poll empties the mailbox) gets a fresh one before each round.
class PlantedFile {
public:
    PlantedFile(std::string path, Planted planted) : path_(std::move(path)), planted_(planted) {
        const std::string aside = path_ + ".bench-aside";
        // A run that was killed left its planted file and the one it set aside.
        if (fs::exists(aside)) fs::rename(aside, path_);
        if (fs::exists(path_)) {
            aside_ = aside;
            fs::rename(path_, aside);
        }
        Plant();
    }
    ~PlantedFile() {
        fs::remove(path_);
        if (aside_) fs::rename(*aside_, path_);
    }
    PlantedFile(const PlantedFile&) = delete;
    PlantedFile& operator=(const PlantedFile&) = delete;

    void Plant() const {
        fs::remove(path_);
        if (planted_ == Planted::SparseFile) {
            std::ofstream(path_, std::ios::binary) << "\r\n";
            fs::resize_file(path_, 2ull << 30);
        } else {
            fs::copy_file(HugeLine(), path_);
        }
    }

private:
    std::string path_;
    Planted planted_;
    std::optional<std::string> aside_;
};

// A reader: the file it reads (below the data folder; "{own}" is the bench handset's name) and
// one request that reads it, on a handset or on the console.
struct Reader {
    const char* name;
    const char* file;
    std::function<void(bench_support::BenchHandset&, fakes::ProgramConsole&)> request;
    bool writes = false;
};

constexpr const char* kOwn = "BENCH";

void Page(bench_support::BenchHandset& handset, const char* page, std::vector<std::string> fields = {}) {
    handset.Open("index.html");
    handset.Fill(std::move(fields));
    handset.Open(page);
}

void Report(fakes::ProgramConsole& console, const char* page, std::vector<std::string> fields = {}) {
    console.browser.formFields = std::move(fields);
    console.program.BeforeNavigate(quilvane::FileUrl(Year().Data("admin/data/") + page));
}

// The first profile record of the class year, which the profile pages and report read.
std::string FirstProfileRecord() {
    static const std::string name = "prof_edit/" + quilvane::FindFiles(Year().At("prof_edit"), "*.dat").front();
    return name;
}

// A second handset started on the folder; the machine files its start-up made go again, also
// when the start-up failed.
void StartAnother() {
    try {
        bench_support::BenchHandset again(Year().Data(), "BENCH2");
    } catch (...) {
        const handset::HandsetPaths own(fs::path(Year().Data()).parent_path().string(), "BENCH2");
        for (const quilvane::DataPath* file : {&own.activityLog, &own.sentMailLog, &own.mailboxFile})
            fs::remove(file->Full());
        throw;
    }
}

std::vector<Reader> Readers() {
    using Handset = bench_support::BenchHandset;
    using Console = fakes::ProgramConsole;
    return {
        {"bbs.html", "bbs/bbsData.dat", [](Handset& h, Console&) { Page(h, "bbs/bbs.html"); }},
        {"bbs.html template", "bbs/bbs.html", [](Handset& h, Console&) { Page(h, "bbs/bbs.html"); }},
        {"mail poll", "mail_box/log_BENCH.dat", [](Handset& h, Console&) { h.program.MailPollTick(); }, true},
        {"price.html", "log/log_BENCH.dat", [](Handset& h, Console&) { Page(h, "price/price.html"); }, true},
        {"prof_list.html", "{profile}", [](Handset& h, Console&) { Page(h, "prof/prof_list.html"); }},
        {"fortune12.html texts", "fortune/message.txt",
         [](Handset& h, Console&) { Page(h, "fortune/fortune12.html", {"なまえ"}); }},
        {"spam mail", "spam_Mail/spam_Mail.txt",
         [](Handset& h, Console&) { h.SendMail(std::string(quilvane::kSpamAddress), "s", "b"); }},
        {"start-up questions", "prof/prof_quest.txt", [](Handset&, Console&) { StartAnother(); }},
        {"start-up lessons", "kyouzai/contents/option1-0.html", [](Handset&, Console&) { StartAnother(); }},
        {"admin2.html", "log/log_PC01.dat", [](Handset&, Console& c) { Report(c, "admin2.html"); }},
        {"admin2.html template", "admin/data/admin2.html", [](Handset&, Console& c) { Report(c, "admin2.html"); }},
        {"admin6.html", "bbs/bbsData.dat", [](Handset&, Console& c) { Report(c, "admin6.html"); }},
        {"admin7.html", "{profile}", [](Handset&, Console& c) { Report(c, "admin7.html"); }},
        {"admin7.html questions", "prof/prof_quest.txt", [](Handset&, Console& c) { Report(c, "admin7.html"); }},
        {"admin8.html", "mail_log/log_PC01.dat", [](Handset&, Console& c) { Report(c, "admin8.html"); }},
        {"admin82.html", "admin/data/spam_Mail.txt", [](Handset&, Console& c) { Report(c, "admin82.html", {"1"}); }},
        {"admin83.html", "mail_log/log_PC01.dat", [](Handset&, Console& c) { Report(c, "admin83.html"); }},
    };
}

// One round: the request; a refusal is what the planted file is to give, so it is no failure
// (a start-up reports it as a runtime error of the bench handset).
void Request(const Reader& reader, bench_support::BenchHandset& handset,
             std::optional<fakes::ProgramConsole>& console) {
    try {
        reader.request(handset, *console);
    } catch (const std::runtime_error&) {
    }
}

void Run(benchmark::State& run, const Reader& reader, std::optional<Planted> planted) {
    fakes::FakeClock clock;
    bench_support::BenchHandset handset(Year().Data(), kOwn);
    // The console only for its own reports: its start-up page would stay in the folder.
    std::optional<fakes::ProgramConsole> console;
    if (std::string(reader.name).rfind("admin", 0) == 0) {
        console.emplace(Year().Data("admin"), "BENCH", "192.168.0.5", clock);
        console->Start();
    }
    const std::string file = std::string(reader.file) == "{profile}" ? FirstProfileRecord() : reader.file;
    std::unique_ptr<PlantedFile> plant;
    if (planted) plant = std::make_unique<PlantedFile>(Year().Data(file), *planted);
    for (auto _ : run) {
        if (plant && reader.writes) {
            run.PauseTiming();
            plant->Plant();
            run.ResumeTiming();
        }
        Request(reader, handset, console);
    }
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
    // The scratch pages the requests were shown on are this bench's, not the classroom's.
    std::vector<std::string> shown = handset.browser.navigations;
    if (console) shown.insert(shown.end(), console->browser.navigations.begin(), console->browser.navigations.end());
    for (const std::string& page : shown)
        if (fs::path(page).filename().string().rfind("tmp", 0) == 0) fs::remove(page);
}

}  // namespace

int main(int argc, char** argv) {
    bench_support::FixAllocatorThresholds();
    static const std::vector<Reader> readers = Readers();
    for (const Reader& reader : readers) {
        for (const auto& [planted, what] :
             {std::pair{Planted::SparseFile, ", 2 GB file"}, std::pair{Planted::HugeLine, ", 300 MB line"}}) {
            const std::string request = std::string(reader.name) + what;
            // Copying 300 MB before each round of a writing request: a few rounds measure it.
            auto* huge = benchmark::RegisterBenchmark(("Huge/" + request).c_str(), Run, reader, planted);
            huge->Unit(benchmark::kMillisecond);
            if (reader.writes) huge->Iterations(3);
            benchmark::RegisterBenchmark(("Floor/" + request).c_str(), Run, reader, std::nullopt)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return bench_support::RunRegistered(argc, argv);
}
