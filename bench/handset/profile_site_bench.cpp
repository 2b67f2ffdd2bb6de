// A class year on the profile site: 1,000 profiles and 100,000 view files. The list, the
// ranking and the search, each as the whole request, next to the floor that any of them has
// to pay (listing the two folders once and reading every record once), and the count done
// naively (every profile id against every view-file name) for comparison.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "fake_browser.h"
#include "fake_clock.h"
#include "handset/activity_log.h"
#include "handset/page_context.h"
#include "demo_tools/class_year.h"
#include "services/profile_pages.h"
#include "temp_folder.h"

namespace {

constexpr int kProfiles = 1000;
constexpr int kViewFiles = 100000;  // the profiles' creation files among them
// Every generated profile answers this, so the search lists every profile (its heaviest case).
const char* const kSearchWord = "テニス部";

// A copy of the demo classroom at the end of a year of profiles (the other records of the
// year play no part here), built once for every benchmark of this file.
const fakes::TempFolder& YearFolder() {
    static const auto folder = [] {
        auto made = std::make_unique<fakes::TempFolder>();
        std::filesystem::copy(DEMO_CLASSROOM_DIR, made->path() + "/data", std::filesystem::copy_options::recursive);
        demo_tools::ClassYearSize size;
        size.activityRecords = size.boardPosts = size.sentMails = size.photos = 0;
        size.profiles = kProfiles;
        size.profileViews = kViewFiles - kProfiles;
        demo_tools::BuildClassYear(made->path() + "/data", size);
        return made;
    }();
    return *folder;
}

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

void Request(benchmark::State& bench, void (*action)(handset::PageContext&), const std::string& word) {
    BenchHandset handset(YearFolder());
    handset.browser.formFields = {word};
    for (auto _ : bench) {
        handset.state.navigationBusy = false;
        action(handset.ctx);
    }
    bench.counters["profiles"] = kProfiles;
    bench.counters["view_files"] = kViewFiles;
}

void ProfileList(benchmark::State& bench) { Request(bench, handset::ShowProfileList, ""); }
BENCHMARK(ProfileList)->Unit(benchmark::kMillisecond);

void ProfileRanking(benchmark::State& bench) { Request(bench, handset::ShowProfileRanking, ""); }
BENCHMARK(ProfileRanking)->Unit(benchmark::kMillisecond);

void ProfileSearch(benchmark::State& bench) { Request(bench, handset::SearchProfiles, kSearchWord); }
BENCHMARK(ProfileSearch)->Unit(benchmark::kMillisecond);

// Names of a folder with the given ending, and for the pages their modification times.
std::size_t ListFolder(const std::string& folder, const char* ending, bool withTimes, std::vector<std::string>& names) {
    names.clear();
    std::size_t sum = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const std::string tail = ending;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() <= tail.size() || name.compare(name.size() - tail.size(), tail.size(), tail) != 0) continue;
        if (withTimes) {
            struct stat st{};
            if (::stat((folder + name).c_str(), &st) == 0) sum += static_cast<std::size_t>(st.st_mtim.tv_nsec);
        }
        names.push_back(name);
    }
    ::closedir(dir);
    return sum;
}

// The floor: both folders listed once (the pages with their times) and every record read once.
void FloorListFoldersAndReadRecords(benchmark::State& bench) {
    const std::string data = YearFolder().path() + "/data/";
    std::vector<std::string> pages, views;
    for (auto _ : bench) {
        std::size_t work = ListFolder(data + "prof_html/", ".html", true, pages);
        work += ListFolder(data + "prof_counter/", ".dat", false, views);
        for (const std::string& page : pages) {
            std::ifstream in(data + "prof_edit/" + page.substr(0, page.size() - 5) + ".dat", std::ios::binary);
            const std::string record(std::istreambuf_iterator<char>(in), {});
            work += record.size();
        }
        benchmark::DoNotOptimize(work);
    }
}
BENCHMARK(FloorListFoldersAndReadRecords)->Unit(benchmark::kMillisecond);

// For comparison: every profile id tested against every view-file name, 10^8 substring tests.
void NaiveViewCountOfEveryProfile(benchmark::State& bench) {
    const std::string data = YearFolder().path() + "/data/";
    std::vector<std::string> pages, views;
    ListFolder(data + "prof_html/", ".html", false, pages);
    ListFolder(data + "prof_counter/", ".dat", false, views);
    for (auto _ : bench) {
        std::size_t total = 0;
        for (const std::string& page : pages) {
            const std::string id = page.substr(0, page.size() - 5);
            for (const std::string& name : views) total += name.find(id) != std::string::npos;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(NaiveViewCountOfEveryProfile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
