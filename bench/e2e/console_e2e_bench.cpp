// console_e2e_bench DATA_FOLDER [PAGE...]: clicks each report link of the real console's main
// page (on a class-year folder, under Xvfb) and measures click to page shown, next to loading
// the same generated page directly in the same browser: the WebKit floor. Each load runs in a
// console started afresh, so neither inherits the other's caches. Prints Google Benchmark-like
// JSON for scripts/bench.sh.
//
// The pages tell the time themselves: just before the click and once the page has loaded
// (pictures included) and two frames have been painted, a script loads a marker picture of
// the page folder, and the bench sees the browser open that file (inotify). The same scripts
// run before and after the direct load of the page.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "marker_watch.h"
#include "quilvane/identity.h"

namespace {

namespace fs = std::filesystem;
using bench_e2e::Mark;
using bench_e2e::MarkerWatch;
using bench_e2e::Clock;

const char* const kReports[] = {"admin2.html", "admin3.html", "admin4.html",  "admin41.html", "admin6.html",
                                "admin7.html", "admin8.html", "admin81.html", "admin83.html"};
constexpr int kPageTimeoutMs = 120000;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Puts a script before the page's "</body>" (ASCII, so the code page 932 bytes are fine).
std::string WithScript(std::string page, const std::string& script) {
    const auto end = page.rfind("</body>");
    const std::string tag = "<script type=\"text/javascript\">" + script + "</script>\r\n";
    if (end == std::string::npos) return page + tag;
    return page.insert(end, tag);
}

// Peak resident memory (VmHWM) of the processes of a process group, in MB: the console and
// the browser processes it started.
double GroupPeakMB(pid_t group) {
    double kb = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::getpgid(std::stoi(pid)) != group) continue;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) kb += std::stod(line.substr(6));
    }
    return kb / 1024.0;
}

struct Result {
    std::string page;
    double clickMs = -1, floorMs = -1, peakMB = 0;
};

// One fresh console whose main page, once loaded, marks the click and runs `go`; the time
// from that mark to the shown mark in ms (negative when a page never came), and the peak
// memory of the console's processes.
struct Load {
    double ms = -1, peakMB = 0;
};
Load TimedLoad(const fs::path& data, const std::string& mainPage, const std::string& go) {
    const fs::path pages = data / "admin/data";
    WriteFile(pages / "admin1.html",
              WithScript(mainPage, "window.addEventListener('load',function(){setTimeout(function(){" +
                                       Mark("mark-click.gif", go) + "},1500);});"));
    MarkerWatch watch(pages);
    Load load;
    e2e::Program console({e2e::ConsoleBinary()}, (data / "admin").string());
    Clock::time_point clicked, shown;
    if (watch.Next("mark-click.gif", clicked, 60000) && watch.Next("mark-shown.gif", shown, kPageTimeoutMs))
        load.ms = std::chrono::duration<double, std::milli>(shown - clicked).count();
    load.peakMB = GroupPeakMB(console.pid());
    console.Stop();
    return load;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER [PAGE...]\n", argv[0]);
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    std::vector<std::string> reports(kReports, kReports + std::size(kReports));
    if (argc > 2) reports.assign(argv + 2, argv + argc);
    const fs::path pages = data / "admin/data";
    const std::string scratch = (pages / ("tmp" + quilvane::ComputerName() + ".html")).string();
    const std::string mainPage = ReadFile(pages / "admin1.html");
    for (const char* marker : {"mark-click.gif", "mark-shown.gif"}) WriteFile(pages / marker, "GIF89a");
    const std::string shownScript =
        "window.addEventListener('load',function(){requestAnimationFrame(function(){requestAnimationFrame(function(){" +
        Mark("mark-shown.gif") + "});});});";
    e2e::Display::Name();
    std::vector<Result> results;
    for (const std::string& report : reports) {
        const std::string reportTemplate = ReadFile(pages / report);
        WriteFile(pages / report, WithScript(reportTemplate, shownScript));
        Result result{report};
        const Load clicked = TimedLoad(data, mainPage, "document.querySelector('a[href=\"" + report + "\"]').click();");
        result.clickMs = clicked.ms;
        result.peakMB = clicked.peakMB;
        if (clicked.ms >= 0) {
            // The page the console generated, with its scripts, opened without the console's help.
            WriteFile(pages / "direct.html", ReadFile(scratch));
            result.floorMs = TimedLoad(data, mainPage, "location.href='direct.html';").ms;
        }
        WriteFile(pages / report, reportTemplate);
        std::fprintf(stderr, "  %-14s click to shown %8.1f ms, direct load %8.1f ms, peak %.0f MB%s\n", report.c_str(),
                     result.clickMs, result.floorMs, result.peakMB,
                     result.clickMs < 0      ? " (not shown)"
                     : result.clickMs > 5000 ? " (over 5 s)"
                                             : "");
        results.push_back(result);
    }
    WriteFile(pages / "admin1.html", mainPage);
    for (const char* leftover : {"mark-click.gif", "mark-shown.gif", "direct.html"}) fs::remove(pages / leftover);
    std::printf("{\"benchmarks\": [\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        std::printf(
            "{\"name\": \"Click/%s\", \"group\": \"shown in the console\", \"real_time\": %.1f, "
            "\"time_unit\": \"ms\", \"peak_MB\": %.1f},\n",
            r.page.c_str(), r.clickMs, r.peakMB);
        std::printf(
            "{\"name\": \"Floor/%s\", \"group\": \"shown in the console\", \"real_time\": %.1f, "
            "\"time_unit\": \"ms\"}%s\n",
            r.page.c_str(), r.floorMs, i + 1 < results.size() ? "," : "");
    }
    std::printf("]}\n");
    return 0;
}
