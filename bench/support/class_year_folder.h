#pragma once
// The data folder every benchmark works on: a copy of the demo classroom with a class year of
// records written by demo_tools::BuildClassYear. scripts/bench.sh builds it once and names it
// in QUILVANE_CLASS_YEAR, so each benchmark can run alone in a fresh process; without that
// variable the benchmark builds its own folder and removes it at exit.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo_tools/class_year.h"
#include "quilvane/file_search.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

namespace bench_support {

class ClassYearFolder {
public:
    explicit ClassYearFolder(const demo_tools::ClassYearSize& size, const char* variable = "QUILVANE_CLASS_YEAR") {
        if (const char* given = std::getenv(variable); given != nullptr && *given != '\0') {
            data_ = given;
            return;
        }
        root_ = fakes::MakeTempFolder("quilvane-bench");
        data_ = root_ + "/data";
        std::filesystem::copy(BENCH_DEMO_CLASSROOM, data_, std::filesystem::copy_options::recursive);
        demo_tools::BuildClassYear(data_, size);
    }
    ~ClassYearFolder() {
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }
    ClassYearFolder(const ClassYearFolder&) = delete;
    ClassYearFolder& operator=(const ClassYearFolder&) = delete;

    // The data folder, without a trailing "/".
    const std::string& Data() const { return data_; }
    std::string Data(const std::string& relative) const { return data_ + "/" + relative; }
    // The same file or folder as the programs reach it.
    quilvane::DataPath At(const std::string& relative) const { return quilvane::DataFolder(data_).At(relative); }

private:
    std::string root_;
    std::string data_;
};

// The floor of a request: every line of its input files read and decoded once.
inline std::size_t ReadAndDecode(const quilvane::DataPath& folder, const std::string& pattern) {
    std::size_t bytes = 0;
    for (const std::string& name : quilvane::FindFiles(folder, pattern))
        quilvane::ForEachLine(folder / name, quilvane::FileKind::Records,
                              [&](const std::string& line) { bytes += line.size(); });
    return bytes;
}

// The process's peak resident memory so far, in MB. Meaningful per request when each
// benchmark runs in its own process, as scripts/bench.sh runs them.
inline double PeakMemoryMB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace bench_support
