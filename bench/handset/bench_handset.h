#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "program_handset.h"

namespace bench_support {

// One handset of the real program on a class-year folder, started as the window starts it,
// with fakes for its widgets; a request is a navigation through it. The machine files that
// start-up creates for it (its logs and mailbox) go again with it, so no report of the class
// year counts it; the lesson files start-up rewrites are the classroom's and stay.
class BenchHandset : public fakes::ClockedHandset {
public:
    BenchHandset(const std::string& dataDir, const std::string& computer)
        : fakes::ClockedHandset(std::filesystem::path(dataDir).parent_path().string(), computer, "192.168.0.101") {
        const handset::HandsetPaths own(std::filesystem::path(dataDir).parent_path().string(), computer);
        for (const quilvane::DataPath* file : {&own.activityLog, &own.boardStore, &own.sentMailLog, &own.mailboxFile})
            if (!std::filesystem::exists(file->Full())) created_.push_back(file->Full());
        Start();
    }
    ~BenchHandset() {
        for (const std::string& file : created_) std::filesystem::remove(file);
    }

private:
    std::vector<std::string> created_;
};

}  // namespace bench_support
