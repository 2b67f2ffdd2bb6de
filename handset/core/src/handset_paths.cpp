#include "handset/handset_paths.h"

#include "quilvane/paths.h"

namespace handset {

HandsetPaths::HandsetPaths(const std::string& folder, const std::string& name)
    : workFolder(folder), computerName(name) {
    dataDir = workFolder + "/data/";
    homePage = dataDir + "kyouzai/contents/index_s.html";
    startPage = dataDir + "kyouzai/contents/step0-1c.html";
    settingsPage = dataDir + "kyouzai/contents/option0-1.html";
    questionFile = dataDir + "prof/prof_quest.txt";
    activityLog = dataDir + "log/log_" + name + ".dat";
    boardStore = dataDir + "bbs/bbsData.dat";
    sentMailLog = dataDir + "mail_log/log_" + name + ".dat";
    mailboxFile = dataDir + "mail_box/log_" + name + ".dat";
}

std::string HandsetPaths::ScratchPage(PageArea area) const {
    switch (area) {
        case PageArea::Profile:
            return dataDir + "prof/tmp" + computerName + ".html";
        case PageArea::Fortune:
            return dataDir + "fortune/tmp" + computerName + "fortune.html";
        case PageArea::Board:
            return dataDir + "bbs/tmp" + computerName + "bbs.html";
        case PageArea::Risk:
            return dataDir + "risk/tmp" + computerName + "risk.html";
        case PageArea::Fee:
            return dataDir + "price/tmp" + computerName + "price.html";
        case PageArea::Address:
            return dataDir + "number/tmp" + computerName + "number.html";
    }
    return {};
}

std::string HandsetPaths::Data(const std::string& relative) const { return quilvane::JoinPath(dataDir, relative); }

}  // namespace handset
