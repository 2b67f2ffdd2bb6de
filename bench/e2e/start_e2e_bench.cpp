// start_e2e_bench [ROUNDS]: what a pupil and the teacher wait for in the real programs under
// Xvfb, on the demo classroom: start-up (program started to its first page shown) and a click
// (a form of that page submitted to the next page shown). Each program is measured next to the
// same two pages in a wx frame holding only a wxWebView, which is itself measured next to a
// bare WebKitGTK view. Each figure is the median of ROUNDS fresh starts (default 5); WebKit's
// compositing is as the environment says. Prints Google Benchmark-like JSON for
// scripts/bench.sh.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "marker_watch.h"

namespace {

namespace fs = std::filesystem;
using bench_e2e::Clock;
using bench_e2e::Mark;
using bench_e2e::MarkerWatch;

constexpr int kTimeoutMs = 60000;
const char* const kNextPage = "bench-next.html";

// Once the page is loaded and two frames painted, `then` runs.
std::string WhenShown(const std::string& then) {
    return "<script type=\"text/javascript\">window.addEventListener('load',function(){requestAnimationFrame("
           "function(){requestAnimationFrame(function(){" +
           then + "});});});</script>";
}
// The first page: marks its showing, then submits its form half a second later.
std::string StartBody() {
    return std::string("<form method=\"get\" action=\"") + kNextPage +
           "\"><input type=\"text\" name=\"q\" value=\"x\"></form>" +
           WhenShown(Mark("mark-start.gif", "setTimeout(function(){" +
                                                Mark("mark-click.gif", "document.forms[0].submit();") + "},500);"));
}
std::string Page(const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head><body>" +
           body + "</body></html>\n";
}

struct Subject {
    const char* name;
    // Writes the two pages into the classroom and returns the folder they are in.
    std::function<fs::path(const e2e::Classroom&)> place;
    std::function<std::unique_ptr<e2e::Program>(const e2e::Classroom&, const fs::path& folder)> start;
};

fs::path PlaceIn(const e2e::Classroom& room, const std::string& folder, const std::string& startPage) {
    room.WriteText(folder + "/" + startPage, Page(StartBody()));
    room.WriteText(folder + "/" + kNextPage, Page(WhenShown(Mark("mark-shown.gif"))));
    return room.Path(folder);
}

Subject Floor(const char* name, const std::string& binary) {
    return {name, [](const e2e::Classroom& room) { return PlaceIn(room, "floor", "start.html"); },
            [binary](const e2e::Classroom&, const fs::path& folder) {
                return std::make_unique<e2e::Program>(
                    std::vector<std::string>{binary, "file://" + (folder / "start.html").string()}, folder.string());
            }};
}

struct Times {
    double startMs = -1, clickMs = -1;
};

Times Measure(const Subject& subject) {
    e2e::Classroom room;
    const fs::path folder = subject.place(room);
    for (const char* marker : {"mark-start.gif", "mark-click.gif", "mark-shown.gif"})
        room.WriteText((folder / marker).lexically_relative(room.data()).string(), "GIF89a");
    MarkerWatch watch(folder);
    Times times;
    const Clock::time_point launched = Clock::now();
    const std::unique_ptr<e2e::Program> program = subject.start(room, folder);
    Clock::time_point started, clicked, shown;
    if (!watch.Next("mark-start.gif", started, kTimeoutMs)) return times;
    times.startMs = std::chrono::duration<double, std::milli>(started - launched).count();
    if (watch.Next("mark-click.gif", clicked, kTimeoutMs) && watch.Next("mark-shown.gif", shown, kTimeoutMs))
        times.clickMs = std::chrono::duration<double, std::milli>(shown - clicked).count();
    return times;
}

// The median of the rounds that came to an end (negative when none did).
double Median(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string here = e2e::BuildDir() + "/bench/e2e/";
    // Each subject, then the one it is measured next to (none for the last).
    const std::vector<std::pair<Subject, const char*>> subjects = {
        {{"handset",
          [](const e2e::Classroom& room) {
              room.SetStartPage(StartBody());
              return PlaceIn(room, "kyouzai/contents", "step0-1c.html");
          },
          [](const e2e::Classroom& room, const fs::path&) {
              return std::make_unique<e2e::Handset>(room, "BENCH01");
          }},
         "wxWebView"},
        {{"console", [](const e2e::Classroom& room) { return PlaceIn(room, "admin/data", "admin1.html"); },
          [](const e2e::Classroom& room, const fs::path&) { return std::make_unique<e2e::Console>(room); }},
         "wxWebView"},
        {Floor("wxWebView", here + "floor_wxwebview"), "WebKitGTK"},
        {Floor("WebKitGTK", here + "floor_webkit"), nullptr},
    };
    e2e::Display::Name();
    const char* compositing = std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE");
    std::fprintf(stderr, "  WEBKIT_DISABLE_COMPOSITING_MODE=%s, %d rounds\n", compositing ? compositing : "(unset)",
                 rounds);
    std::vector<Times> medians;
    for (const auto& [subject, floor] : subjects) {
        std::vector<double> starts, clicks;
        for (int round = 0; round < rounds; ++round) {
            const Times times = Measure(subject);
            starts.push_back(times.startMs);
            clicks.push_back(times.clickMs);
        }
        medians.push_back({Median(starts), Median(clicks)});
        const auto failed = std::count(clicks.begin(), clicks.end(), -1.0);
        std::fprintf(stderr, "  %-10s start-up %8.1f ms, click %8.1f ms%s\n", subject.name, medians.back().startMs,
                     medians.back().clickMs,
                     failed > 0 ? (", " + std::to_string(failed) + " rounds never showed a page").c_str() : "");
    }
    const auto byName = [&](const char* name) {
        for (std::size_t i = 0; i < subjects.size(); ++i)
            if (std::string(subjects[i].first.name) == name) return medians[i];
        return Times{};
    };
    std::printf("{\"benchmarks\": [\n");
    bool first = true;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const char* floor = subjects[i].second;
        if (floor == nullptr) continue;
        const Times floorTimes = byName(floor);
        for (const auto& [kind, group, time, floorTime] :
             {std::tuple{"Start", "started to page shown", medians[i].startMs, floorTimes.startMs},
              std::tuple{"Click", "submit to page shown", medians[i].clickMs, floorTimes.clickMs}}) {
            std::printf(
                "%s{\"name\": \"%s/%s\", \"group\": \"%s\", \"real_time\": %.1f, \"time_unit\": \"ms\"},\n"
                "{\"name\": \"Floor/%s\", \"group\": \"%s\", \"real_time\": %.1f, \"time_unit\": \"ms\"}",
                first ? "" : ",\n", kind, subjects[i].first.name, group, time, subjects[i].first.name, group,
                floorTime);
            first = false;
        }
    }
    std::printf("\n]}\n");
    return 0;
}
