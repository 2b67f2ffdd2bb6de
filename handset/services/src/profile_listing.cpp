#include "services/profile_listing.h"

#include <sys/stat.h>

#include <algorithm>

#include "quilvane/file_search.h"
#include "quilvane/text_util.h"
#include "quilvane/view_count.h"
#include "services/profile_files.h"

namespace handset {

namespace {

std::int64_t LastWriteNanoseconds(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

std::vector<std::string> ViewFileNames(const HandsetPaths& paths) {
    return quilvane::FindFiles(paths.Data(kProfileViewFolder), "*.dat");
}

void OrderForDisplay(std::vector<ProfileEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ProfileEntry& a, const ProfileEntry& b) { return a.key < b.key; });
    std::reverse(entries.begin(), entries.end());
}

std::vector<ProfileEntry> ProfileEnumeration(const HandsetPaths& paths, ProfileOrder order,
                                             const std::vector<std::string>& viewFiles) {
    const std::string folder = paths.Data(kProfilePageFolder);
    std::vector<ProfileEntry> entries;
    std::vector<std::string> ids;
    for (std::string& name : quilvane::FindFiles(folder, "*.html")) {
        ProfileEntry entry;
        entry.position = entries.size();
        entry.profileId = quilvane::ReplacedAll(name, ".html", "");
        entry.fileName = std::move(name);
        if (order == ProfileOrder::Newest) entry.key = LastWriteNanoseconds(folder + entry.fileName);
        ids.push_back(entry.profileId);
        entries.push_back(std::move(entry));
    }
    const std::vector<std::size_t> counts = quilvane::CountNamesContaining(ids, viewFiles);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].viewCount = counts[i];
        if (order == ProfileOrder::MostViewed) entries[i].key = static_cast<std::int64_t>(counts[i]);
    }
    OrderForDisplay(entries);
    return entries;
}

std::string ProfileListRow(std::size_t count, const std::string& photoSource, const std::string& nickname,
                           const std::string& linkTarget, const std::string& linkTail) {
    std::string row = "<tr><td>" + std::to_string(count) + "</td><td><img src=\"";
    row += quilvane::EscapeHtml(photoSource);
    row += "\" width=\"60\" height=\"45\"></td><td>";
    row += quilvane::EscapeHtml(nickname);
    row += "</td><td><a href=\"";
    row += quilvane::EscapeHtml(linkTarget);
    row += linkTail;
    row += "\r\n";
    return row;
}

}  // namespace handset
