// Every reader of either program with its file replaced by a 2 GB sparse file and by a file
// holding one 300 MB line, next to the same request on the class-year folder: time and peak
// memory, each benchmark alone in its process (scripts/bench.sh runs them so). The planted file
// stands in the class-year folder only while its benchmark runs. The 300 MB line is made once
// per run (QUILVANE_HUGE_LINE names it; without it the benchmark makes its own).
// Further plantings, each with the time and memory its request is to stay within (bound_ms,
// bound_MB): the readers of every file of a folder with 100 record files at their bound beside
// the class year's, the board with a template of markers at its bound, and a handset taking
// mails at their largest until its inbox is full. A request that would take more memory than
// the benchmark allows fails with the allocation error it met, reported as the benchmark's error.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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
#include "quilvane/cp932.h"
#include "quilvane/file_bounds.h"
#include "quilvane/file_search.h"
#include "quilvane/mail_record.h"
#include "quilvane/page_markers.h"
#include "quilvane/text_file.h"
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

enum class Planted { SparseFile, HugeLine, FilesAtBound, NameMarkers, ContentMarkers };

// How each planting is named after its request.
const char* What(Planted planted) {
    switch (planted) {
        case Planted::SparseFile:
            return ", 2 GB file";
        case Planted::HugeLine:
            return ", 300 MB line";
        case Planted::FilesAtBound:
            return ", 100 files at bound";
        case Planted::NameMarkers:
            return ", 4 MB of name markers";
        case Planted::ContentMarkers:
            return ", 4 MB of content markers";
    }
    return "";
}

constexpr std::size_t kRecordBound = quilvane::BoundOf(quilvane::FileKind::Records).bytes;

// A template at the text files' bound holding nothing but the marker, one to a line.
std::string MarkerTemplate(const char* marker) {
    const std::string line = std::string(marker) + "\r\n";
    std::string page;
    page.reserve(quilvane::BoundOf(quilvane::FileKind::Text).bytes);
    while (page.size() + line.size() <= quilvane::BoundOf(quilvane::FileKind::Text).bytes) page += line;
    return page;
}

// The address space a request may add to the benchmark's process: more fails with an allocation
// error instead of taking the machine's memory (the classroom's handsets have a few GB).
class MemoryCap {
public:
    static constexpr std::size_t kBytes = std::size_t{1} << 30;
    MemoryCap() {
        ::getrlimit(RLIMIT_AS, &before_);
        std::ifstream statm("/proc/self/statm");
        unsigned long long pages = 0;
        statm >> pages;
        rlimit capped = before_;
        capped.rlim_cur = std::min<rlim_t>(before_.rlim_max, pages * ::sysconf(_SC_PAGESIZE) + kBytes);
        capped_ = ::setrlimit(RLIMIT_AS, &capped) == 0;
    }
    ~MemoryCap() {
        if (capped_) ::setrlimit(RLIMIT_AS, &before_);
    }
    MemoryCap(const MemoryCap&) = delete;
    MemoryCap& operator=(const MemoryCap&) = delete;

    static std::string Exceeded(const std::string& what) {
        return what + ": ran out of the " + std::to_string(kBytes >> 30) + " GB the benchmark allows";
    }

private:
    rlimit before_{};
    bool capped_ = false;
};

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
        } else if (planted_ == Planted::HugeLine) {
            fs::copy_file(HugeLine(), path_);
        } else {
            std::ofstream(path_, std::ios::binary)
                << MarkerTemplate(planted_ == Planted::NameMarkers ? quilvane::kNameMarker : quilvane::kContentMarker);
        }
    }

private:
    std::string path_;
    Planted planted_;
    std::optional<std::string> aside_;
};

// 100 sparse record files at their bound beside a file of the class year, named as it is with
// two digits more, so that whatever lists its folder lists them too.
class FilesBeside {
public:
    explicit FilesBeside(const std::string& path) {
        const fs::path file(path);
        for (int i = 0; i < 100; ++i) {
            const std::string digits = std::to_string(100 + i).substr(1);
            files_.push_back(file.parent_path() / (file.stem().string() + digits + file.extension().string()));
            std::ofstream(files_.back(), std::ios::binary | std::ios::trunc);
            fs::resize_file(files_.back(), kRecordBound);
        }
    }
    ~FilesBeside() {
        for (const fs::path& file : files_) fs::remove(file);
    }
    FilesBeside(const FilesBeside&) = delete;
    FilesBeside& operator=(const FilesBeside&) = delete;

private:
    std::vector<fs::path> files_;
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

// The time and memory a request on a planted file is to stay within.
struct Bound {
    double ms;
    double mb;
};

// The plantings besides the 2 GB file and the 300 MB line, by the reader they are planted for.
struct Extra {
    const char* reader;
    Planted planted;
    Bound bound;
};
const Extra kExtras[] = {
    {"admin2.html", Planted::FilesAtBound, {5000, 256}},
    {"admin7.html", Planted::FilesAtBound, {5000, 256}},
    {"admin8.html", Planted::FilesAtBound, {5000, 256}},
    {"prof_list.html", Planted::FilesAtBound, {5000, 256}},
    // The page bound refuses the page of content markers; the name markers make a page of 3 MB.
    {"bbs.html template", Planted::NameMarkers, {1000, 128}},
    {"bbs.html template", Planted::ContentMarkers, {1000, 128}},
};

// One round: the request; a refusal is what the planted file is to give, so it is no failure
// (a start-up reports it as a runtime error of the bench handset). What comes back is the
// allocation error of a request that took more memory than the benchmark allows.
std::optional<std::string> Request(const Reader& reader, bench_support::BenchHandset& handset,
                                   std::optional<fakes::ProgramConsole>& console) {
    try {
        reader.request(handset, *console);
    } catch (const std::runtime_error&) {
    } catch (const std::bad_alloc& e) {
        return MemoryCap::Exceeded(e.what());
    }
    return std::nullopt;
}

void Run(benchmark::State& run, const Reader& reader, std::optional<Planted> planted, std::optional<Bound> bound) {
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
    std::unique_ptr<FilesBeside> beside;
    if (planted == Planted::FilesAtBound)
        beside = std::make_unique<FilesBeside>(Year().Data(file));
    else if (planted)
        plant = std::make_unique<PlantedFile>(Year().Data(file), *planted);
    for (auto _ : run) {
        if (plant && reader.writes) {
            run.PauseTiming();
            plant->Plant();
            run.ResumeTiming();
        }
        const MemoryCap cap;
        if (const std::optional<std::string> failure = Request(reader, handset, console)) {
            run.SkipWithError(failure->c_str());
            break;
        }
    }
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
    if (bound) {
        run.counters["bound_ms"] = bound->ms;
        run.counters["bound_MB"] = bound->mb;
    }
    // The scratch pages the requests were shown on are this bench's, not the classroom's.
    std::vector<std::string> shown = handset.browser.navigations;
    if (console) shown.insert(shown.end(), console->browser.navigations.begin(), console->browser.navigations.end());
    for (const std::string& page : shown)
        if (fs::path(page).filename().string().rfind("tmp", 0) == 0) fs::remove(page);
}

// A mail from PC02 to the bench handset whose record line (code page 932) is about `bytes` long,
// its body in kana, which take half again their room once read.
std::string MailLine(std::size_t bytes) {
    quilvane::MailRecord mail{"PC02", "192.168.0.102", "2026/12/17 8:00:00", kOwn, "件名", ""};
    const std::size_t head = quilvane::ToCp932(quilvane::FormatMailRecord(mail)).size();
    for (std::size_t i = head; i + 2 <= bytes; i += 2) mail.body += "あ";
    return quilvane::ToCp932(quilvane::FormatMailRecord(mail));
}

// A handset whose mailbox holds mails of `bytes` each as long as its inbox has room: the polls
// that fill its inbox (each takes what one mailbox within its bound holds), then the list of the
// received mails opened on the full inbox.
void FullInbox(benchmark::State& run, std::size_t bytes, std::optional<Bound> bound) {
    const std::string line = MailLine(bytes);
    const std::size_t perMailbox = (kRecordBound - 2) / (line.size() + 2);
    std::optional<bench_support::BenchHandset> handset;
    std::optional<std::string> failure;
    for (auto _ : run) {
        run.PauseTiming();
        handset.reset();
        handset.emplace(Year().Data(), kOwn);
        handset::MailTable& inbox = handset->program.Mail().Inbox();
        const quilvane::DataPath mailbox = handset->Paths().mailboxFile;
        const MemoryCap cap;
        try {
            while (inbox.Room() > 0 && !failure) {
                std::string records = "\r\n";
                const std::size_t mails = std::min<std::size_t>(inbox.Room(), perMailbox);
                records.reserve(2 + mails * (line.size() + 2));
                for (std::size_t i = 0; i < mails; ++i) records += line + "\r\n";
                quilvane::WriteCp932(mailbox, records);
                const int before = inbox.Count();
                run.ResumeTiming();
                handset->program.MailPollTick();
                run.PauseTiming();
                if (inbox.Count() == before)
                    failure = "the inbox took no mail of " + std::to_string(line.size()) + " bytes after " +
                              std::to_string(before);
            }
            run.ResumeTiming();
            if (!failure) {
                handset->program.Shell().MailKeyAction();  // the mail menu
                handset->ChooseMailItem(0);
            }
        } catch (const std::bad_alloc& e) {
            failure = MemoryCap::Exceeded(std::string(e.what()) + " after " + std::to_string(inbox.Count()) + " mails");
        } catch (const std::runtime_error& e) {
            failure = e.what();
        }
        if (failure) {
            run.SkipWithError(failure->c_str());
            break;
        }
    }
    handset.reset();
    run.counters["mail_bytes"] = static_cast<double>(line.size());
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
    if (bound) {
        run.counters["bound_ms"] = bound->ms;
        run.counters["bound_MB"] = bound->mb;
    }
}

// A full inbox of mails at their largest, next to the same inbox of a class year's mails.
void RegisterFullInbox() {
    const std::string request = "full inbox, " + std::to_string(handset::MailTable::kCapacity) + " mails";
    benchmark::RegisterBenchmark(("Huge/" + request).c_str(), FullInbox, quilvane::kLongestMail, Bound{2000, 256})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Floor/" + request).c_str(), FullInbox, std::size_t{130}, std::nullopt)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    bench_support::FixAllocatorThresholds();
    static const std::vector<Reader> readers = Readers();
    for (const Reader& reader : readers) {
        std::vector<std::pair<Planted, std::optional<Bound>>> plantings = {{Planted::SparseFile, std::nullopt},
                                                                           {Planted::HugeLine, std::nullopt}};
        for (const Extra& extra : kExtras)
            if (std::string(extra.reader) == reader.name) plantings.emplace_back(extra.planted, extra.bound);
        for (const auto& [planted, bound] : plantings) {
            const std::string request = std::string(reader.name) + What(planted);
            // Copying 300 MB before each round of a writing request: a few rounds measure it.
            auto* huge = benchmark::RegisterBenchmark(("Huge/" + request).c_str(), Run, reader, planted, bound);
            huge->Unit(benchmark::kMillisecond);
            if (reader.writes) huge->Iterations(3);
            benchmark::RegisterBenchmark(("Floor/" + request).c_str(), Run, reader, std::nullopt, std::nullopt)
                ->Unit(benchmark::kMillisecond);
        }
    }
    RegisterFullInbox();
    return bench_support::RunRegistered(argc, argv);
}
