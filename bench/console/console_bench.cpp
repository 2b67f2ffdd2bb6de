// The activity report ("admin2.html") and the sent-mail report ("admin8.html") over a class
// year: 40 activity logs of 20,000 lines, 10,000 board posts, 40 sent-mail logs of 500 mails.
// The read-only benchmarks read and decode the same files, the floor the reports stand on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/admin_page_generator.h"
#include "fake_browser.h"
#include "fake_clock.h"
#include "fake_console_window.h"
#include "quilvane/cp932.h"
#include "quilvane/file_search.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

namespace {

void WriteCp932(const std::string& path, const std::string& utf8) {
    std::ofstream(path, std::ios::binary) << quilvane::ToCp932(utf8);
}

// The class-year folder, written once per run and removed at exit.
class ClassYear {
public:
    ClassYear() {
        const std::string data = folder_.path() + "/data/";
        for (const char* folder : {"log", "bbs", "mail_log", "admin/data"})
            std::filesystem::create_directories(data + folder);
        const char* actions[] = {"姓名占い,山田太郎", "掲示板,", "アダルトサイト,はい", "計算パズル　入門編,",
                                 "メール送信,PC02"};
        char name[16];
        for (int pc = 1; pc <= 40; ++pc) {
            std::snprintf(name, sizeof name, "PC%02d", pc);
            std::string log = "\r\n", mails = "\r\n";
            for (int i = 0; i < 20000; ++i)
                log += std::string(name) + ",192.168.0." + std::to_string(100 + pc) + ",2014/03/25 " +
                       std::to_string(9 + i % 8) + ":05:07," + actions[i % 5] + "\r\n";
            for (int i = 0; i < 500; ++i)
                mails += std::string(name) + "#c#192.168.0." + std::to_string(100 + pc) +
                         "#c#2014/03/25 10:15:30#c#PC" + std::to_string(10 + i % 30) + "#c#件名 " + std::to_string(i) +
                         "#c#こんにちは。明日の宿題のことで相談があります。{BR}返信ください <笑>" +
                         (i % 10 == 0 ? "{Photo}" + std::string(name) + "101530.jpg" : "") + "\r\n";
            WriteCp932(data + "log/log_" + name + ".dat", log);
            WriteCp932(data + "mail_log/log_" + name + ".dat", mails);
        }
        std::string board = "\r\n";
        for (int i = 0; i < 10000; ++i)
            board += "PC" + std::to_string(1 + i % 40) + "#c#192.168.0.1#c#2014/03/25 11:00:00#c#なまえ" +
                     std::to_string(i) + "#c#今日の給食おいしかったね！\r\n";
        WriteCp932(data + "bbs/bbsData.dat", board);
        const std::string page = "<html><body><table>\r\n<!--quilvaneLAN-->\r\n</table></body></html>\r\n";
        for (const char* name : {"admin2.html", "admin6.html", "admin8.html"}) WriteCp932(data + "admin/data/" + name, page);
        state.folders = console::DeriveConsoleFolders(data + "admin");
        state.computerName = "TEACHER";
    }
    std::string Data(const std::string& relative) const { return folder_ / ("data/" + relative); }

    console::ConsoleState state;
    fakes::FakeBrowser browser;
    fakes::FakeConsoleWindow window;
    console::PendingStudentMenu menu;
    fakes::FakeClock clock;

private:
    fakes::TempFolder folder_;
};

ClassYear& Year() {
    static ClassYear year;
    return year;
}

void GenerateReport(benchmark::State& run, const char* page) {
    ClassYear& year = Year();
    console::AdminPageGenerator generator(year.state, year.browser, year.window, year.menu, year.clock);
    const std::string url = year.Data("admin/data/") + page;
    for (auto _ : run) {
        generator.BeforeNavigate(url);
        year.browser.navigations.clear();
    }
    run.counters["lines"] = static_cast<double>(year.state.lineTable.size());
    run.counters["page_MB"] = std::filesystem::file_size(year.state.ScratchPage()) / 1e6;
}

void ReadAndDecode(benchmark::State& run, const char* folder, const char* pattern) {
    ClassYear& year = Year();
    const std::string dir = year.Data(folder);
    for (auto _ : run) {
        std::size_t bytes = 0;
        for (const std::string& name : quilvane::FindFiles(dir, pattern))
            quilvane::ForEachLine(dir + name, [&](const std::string& line) { bytes += line.size(); });
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_ActivityReport(benchmark::State& run) { GenerateReport(run, "admin2.html"); }
void BM_ReadActivityLogs(benchmark::State& run) { ReadAndDecode(run, "log/", "log*.dat"); }
void BM_SentMailReport(benchmark::State& run) { GenerateReport(run, "admin8.html"); }
void BM_ReadSentMailLogs(benchmark::State& run) { ReadAndDecode(run, "mail_log/", "log*.dat"); }
void BM_BoardReport(benchmark::State& run) { GenerateReport(run, "admin6.html"); }
void BM_ReadBoard(benchmark::State& run) { ReadAndDecode(run, "bbs/", "bbsData.dat"); }

}  // namespace

BENCHMARK(BM_ActivityReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadActivityLogs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SentMailReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSentMailLogs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBoard)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
