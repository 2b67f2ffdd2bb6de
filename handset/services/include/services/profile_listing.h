#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "handset/handset_paths.h"
#include "quilvane/listed_files.h"

namespace handset {

// What orders an enumeration: the last write of the profile page, or its view count.
enum class ProfileOrder { Newest, MostViewed };

struct ProfileEntry {
    std::string fileName;      // e.g. 090503PC01.html
    std::string profileId;     // the file name without ".html"
    std::int64_t key = 0;      // last-write time in nanoseconds, or the view count
    std::size_t position = 0;  // place in the file search's name order
    std::size_t viewCount = 0;
};

// Names of every view file (prof_counter/*.dat), in no particular order: they are only counted.
// A counter folder that cannot be listed gives none and is noted in `listed`.
std::vector<std::string> ViewFileNames(const HandsetPaths& paths, quilvane::ListedFiles& listed);

// Every profile page (prof_html/*.html) in display order: the highest key first, and among
// equal keys the one the file search found later first. Each entry carries its view count:
// how many of `viewFiles` hold its id, counted for all profiles in one pass over the names.
// Any number of profiles. A page whose name is no profile's (its id not a plain file name) is
// passed over; a page folder that cannot be listed gives none and is noted in `listed`.
std::vector<ProfileEntry> ProfileEnumeration(const HandsetPaths& paths, ProfileOrder order,
                                             const std::vector<std::string>& viewFiles, quilvane::ListedFiles& listed);

// One row of a profile list: count, picture (DataDir + the record's photo path), nickname and a
// link to `linkTarget` ending in `linkTail`. Every text is HTML-escaped; the row ends in CR LF.
std::string ProfileListRow(std::size_t count, const std::string& photoSource, const std::string& nickname,
                           const std::string& linkTarget, const std::string& linkTail);

// The link tails of the public list, the edit list and the delete list.
inline constexpr const char* kShowLinkTail = "\"><b>表示</b></a></td></tr>";
inline constexpr const char* kEditLinkTail = "prof_password.html\"><b>再編集</b></a></td></tr>";
inline constexpr const char* kDeleteLinkTail = "prof_delete_password.html\"><b>削除</b></a></td></tr>";

}  // namespace handset
