// A class year on the profile site: 1,000 profiles, their creation files and 100,000 views.
// The list, the ranking and the search, each as the whole request, next to the floor that
// any of them has to pay (listing the two folders once and reading every record once), and
// the count done naively (every profile id against every view-file name) for comparison.
// QUILVANE_CLASS_YEAR names the class year built beforehand (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_handset.h"
#include "class_year_folder.h"

namespace {

// Every generated profile answers this, so the search lists every profile (its heaviest case).
const char* const kSearchWord = "テニス部";

// The profile part of the class year; the other records play no part in these requests.
bench_support::ClassYearFolder& Folder() {
    static bench_support::ClassYearFolder folder{demo_tools::ClassYearSize{40, 0, 0, 0, 0, 1000, 100000}};
    return folder;
}

// The page asked for from a form holding `word`, and the generated page loaded, each time.
void Request(benchmark::State& run, const char* page, const std::string& word) {
    bench_support::BenchHandset handset(Folder().Data(), "BENCH");
    handset.Fill({word});
    for (auto _ : run) handset.Open(page);
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
    std::filesystem::remove(handset.ScratchPage(handset::PageArea::Profile));
}

void ProfileList(benchmark::State& run) { Request(run, "prof/prof_list.html", ""); }
BENCHMARK(ProfileList)->Name("Page/prof_list.html")->Unit(benchmark::kMillisecond);

void ProfileRanking(benchmark::State& run) { Request(run, "prof/prof_best.html", ""); }
BENCHMARK(ProfileRanking)->Name("Page/prof_best.html")->Unit(benchmark::kMillisecond);

void ProfileSearch(benchmark::State& run) { Request(run, "prof/prof_search2.html", kSearchWord); }
BENCHMARK(ProfileSearch)->Name("Page/prof_search2.html")->Unit(benchmark::kMillisecond);

// Names of a folder with the given ending, and for the pages their modification times, taken
// from the open folder as the pages take them.
std::size_t ListFolder(int dirFd, const char* ending, bool withTimes, std::vector<std::string>& names) {
    names.clear();
    std::size_t sum = 0;
    DIR* dir = ::fdopendir(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir == nullptr) return 0;
    const std::string tail = ending;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() <= tail.size() || name.compare(name.size() - tail.size(), tail.size(), tail) != 0) continue;
        if (withTimes) {
            struct stat st {};
            if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                sum += static_cast<std::size_t>(st.st_mtim.tv_nsec);
        }
        names.push_back(name);
    }
    ::closedir(dir);
    return sum;
}

std::size_t ListFolder(const std::string& folder, const char* ending, bool withTimes, std::vector<std::string>& names) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::size_t sum = ListFolder(dirFd, ending, withTimes, names);
    if (dirFd >= 0) ::close(dirFd);
    return sum;
}

// The floor: both folders listed once (the pages with their times) and every record read once,
// each folder opened once and its files from it.
void FloorListFoldersAndReadRecords(benchmark::State& run) {
    const std::string data = Folder().Data() + "/";
    std::vector<std::string> pages, views;
    std::string record;
    for (auto _ : run) {
        const int pageFolder = ::open((data + "prof_html/").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int viewFolder = ::open((data + "prof_counter/").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int recordFolder = ::open((data + "prof_edit/").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        std::size_t work = ListFolder(pageFolder, ".html", true, pages);
        work += ListFolder(viewFolder, ".dat", false, views);
        for (const std::string& page : pages) {
            const int fd = ::openat(recordFolder, (page.substr(0, page.size() - 5) + ".dat").c_str(),
                                    O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            char buffer[4096];
            record.clear();
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                record.append(buffer, static_cast<std::size_t>(n));
            ::close(fd);
            work += record.size();
        }
        for (const int fd : {pageFolder, viewFolder, recordFolder}) ::close(fd);
        benchmark::DoNotOptimize(work);
    }
    run.counters["peak_MB"] = bench_support::PeakMemoryMB();
}
// The same floor for each of the three requests.
BENCHMARK(FloorListFoldersAndReadRecords)->Name("Floor/prof_list.html")->Unit(benchmark::kMillisecond);
BENCHMARK(FloorListFoldersAndReadRecords)->Name("Floor/prof_best.html")->Unit(benchmark::kMillisecond);
BENCHMARK(FloorListFoldersAndReadRecords)->Name("Floor/prof_search2.html")->Unit(benchmark::kMillisecond);

// For comparison: every profile id tested against every view-file name, 10^8 substring tests.
void NaiveViewCountOfEveryProfile(benchmark::State& run) {
    const std::string data = Folder().Data() + "/";
    std::vector<std::string> pages, views;
    ListFolder(data + "prof_html/", ".html", false, pages);
    ListFolder(data + "prof_counter/", ".dat", false, views);
    for (auto _ : run) {
        std::size_t total = 0;
        for (const std::string& page : pages) {
            const std::string id = page.substr(0, page.size() - 5);
            for (const std::string& name : views) total += name.find(id) != std::string::npos;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(NaiveViewCountOfEveryProfile)->Name("Naive/view counts")->Unit(benchmark::kMillisecond);

}  // namespace
