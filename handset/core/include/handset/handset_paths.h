#pragma once
#include <string>
#include <string_view>

#include "quilvane/data_folder.h"
#include "quilvane/data_layout.h"

namespace handset {

using PageArea = quilvane::layout::PageArea;

// Every path of the handset, derived from the working folder and the computer name. Files are
// reached through the data folder (quilvane::DataPath); the lesson pages are where the browser
// is sent.
struct HandsetPaths {
    HandsetPaths() = default;
    HandsetPaths(const std::string& workFolder, const std::string& computerName);

    std::string workFolder;          // the folder that holds "data", no trailing "/"
    quilvane::DataFolder data;       // workFolder + "/data/"
    std::string homePage;            // .../kyouzai/contents/index_s.html
    std::string startPage;           // .../kyouzai/contents/step0-1c.html
    std::string settingsPage;        // .../kyouzai/contents/option0-1.html
    quilvane::DataPath activityLog;  // log/log_C.dat
    quilvane::DataPath boardStore;   // bbs/bbsData.dat
    quilvane::DataPath sentMailLog;  // mail_log/log_C.dat
    quilvane::DataPath mailboxFile;  // mail_box/log_C.dat
    std::string computerName;

    quilvane::DataPath ScratchPage(PageArea area) const;
    quilvane::DataPath Data(std::string_view relative) const;  // "\" accepted
};

}  // namespace handset
