#pragma once
#include <cstddef>
#include <filesystem>

namespace demo_tools {

// How much a class year that was never cleared leaves in the shared data folder.
struct ClassYearSize {
    int handsets = 40;                    // PC01 .. PC40
    std::size_t activityRecords = 20000;  // per handset, in its activity log
    std::size_t boardPosts = 10000;       // in the class board's store
    std::size_t sentMails = 500;          // per handset, in its sent-mail log
    std::size_t photos = 2000;            // mail photos, spread over the sent mails
    std::size_t profiles = 1000;          // profile page, record and creation view file each
    std::size_t profileViews = 100000;    // view files besides the creation files
};

// Writes the records of a class year into the data folder `dataDir` (code page 932, CR LF):
// log/log_PCnn.dat, bbs/bbsData.dat, mail_log/log_PCnn.dat, mail_photo/*.jpg,
// prof_html/*.html, prof_edit/*.dat and prof_counter/*.dat. Missing folders are created;
// the folder's pages and templates are left alone, so a copy of the demo classroom becomes
// a classroom at the end of a year. The same size always gives the same files.
void BuildClassYear(const std::filesystem::path& dataDir, const ClassYearSize& size = {});

}  // namespace demo_tools
