#pragma once
#include <string>

namespace handset {

enum class PageArea { Profile, Fortune, Board, Risk, Fee, Address };

// Every path of the handset, derived from the working folder and the computer name.
struct HandsetPaths {
    HandsetPaths() = default;
    HandsetPaths(const std::string& workFolder, const std::string& computerName);

    std::string workFolder;    // the folder that holds "data", no trailing "/"
    std::string dataDir;       // workFolder + "/data/"
    std::string homePage;      // .../kyouzai/contents/index_s.html
    std::string startPage;     // .../kyouzai/contents/step0-1c.html
    std::string settingsPage;  // .../kyouzai/contents/option0-1.html
    std::string questionFile;  // prof/prof_quest.txt
    std::string activityLog;   // log/log_C.dat
    std::string boardStore;    // bbs/bbsData.dat
    std::string sentMailLog;   // mail_log/log_C.dat
    std::string mailboxFile;   // mail_box/log_C.dat
    std::string computerName;

    std::string ScratchPage(PageArea area) const;
    std::string Data(const std::string& relative) const;  // dataDir + relative ("\" accepted)
};

}  // namespace handset
