/*
 * Builds the ordered list of profiles behind the list and ranking pages, and formats one table
 * row. ProfileEnumeration lists page files and drops any name that is not a plain id. It counts
 * each id's view files among the names from ViewFileNames and sets a sort key from last-write time
 * or view count. OrderForDisplay then sorts ascending and stably, and reverses the result. The
 * largest key therefore comes first, and among equal keys the entry listed later comes first.
 */
#include "services/profile_listing.h"

#include <algorithm>
#include <optional>

#include "quilvane/data_layout.h"
#include "quilvane/file_search.h"
#include "quilvane/text_util.h"
#include "quilvane/view_count.h"
#include "services/profile_files.h"

namespace handset {

namespace {

namespace layout = quilvane::layout;

std::int64_t LastWriteNanoseconds(const quilvane::HeldFolder& folder, const quilvane::DataPath& path) {
    const std::optional<quilvane::EntryFacts> facts = folder.FactsOf(path);
    // A page whose facts cannot be read gets key 0, so it sorts as the oldest.
    return facts ? facts->modifiedNs : 0;
}

// Orders entries as the enumeration does (by key, stable, then read backwards).
void OrderForDisplay(std::vector<ProfileEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ProfileEntry& a, const ProfileEntry& b) { return a.key < b.key; });
    std::reverse(entries.begin(), entries.end());
}

}  // namespace

std::vector<std::string> ViewFileNames(const HandsetPaths& paths, quilvane::ListedFiles& listed) {
    return listed.ListInAnyOrder(paths.Data(layout::kProfileViews), layout::kProfileViewPattern);
}

std::vector<ProfileEntry> ProfileEnumeration(const HandsetPaths& paths, ProfileOrder order,
                                             const std::vector<std::string>& viewFiles, quilvane::ListedFiles& listed) {
    const quilvane::HeldFolder folder(paths.Data(layout::kProfilePages));
    std::vector<ProfileEntry> entries;
    std::vector<std::string> ids;
    for (std::string& name : listed.List(folder, layout::kProfilePagePattern)) {
        ProfileEntry entry;
        entry.profileId = quilvane::ReplacedAll(name, ".html", "");
        // Every profile's id is its creation time and a computer name: any other name is a
        // pupil's file that no link of the site could reach.
        if (!IsPlainProfileId(entry.profileId)) continue;
        // position is the index among the entries that were kept, not among all listed names.
        entry.position = entries.size();
        entry.fileName = std::move(name);
        // Under any other order the key stays at its default until the view counts are known.
        if (order == ProfileOrder::Newest)
            entry.key = LastWriteNanoseconds(folder, folder.Path().Entry(entry.fileName));
        ids.push_back(entry.profileId);
        entries.push_back(std::move(entry));
    }
    // counts is indexed like ids, and ids is indexed like entries, so counts[i] belongs to
    // entries[i].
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
    // Photo, nickname and link target are escaped. Everything after the link target, including
    // closing the anchor and the row, comes from linkTail unescaped.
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
