#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handset/handset_paths.h"
#include "quilvane/date_time.h"

namespace handset {

// The profile site's questions, and so a profile's answers: question 0 is the password.
inline constexpr int kProfileQuestionCount = 31;
inline constexpr int kProfileRecordLines = 33;

// The three files of a profile: its public page, its record and its creation view file.
struct ProfileFiles {
    quilvane::DataPath page;
    quilvane::DataPath record;
    quilvane::DataPath creationViewFile;
};
ProfileFiles ProfilePaths(const HandsetPaths& paths, const std::string& profileId);

// The view file of one view: id + TimeDigits of the view + the viewer's computer name.
quilvane::DataPath ProfileViewFile(const HandsetPaths& paths, const std::string& profileId,
                                   const quilvane::LocalDateTime& viewed, const std::string& viewer);

// A free ProfileId (TimeDigits of the creation + the author's computer name) for a profile
// created at `created`: when the id already names a record or a page (the same machine at the
// same time of day on another day), the time advances one second at a time until it names
// neither. Throws quilvane::IoError when every second is taken.
std::string NewProfileId(const HandsetPaths& paths, const quilvane::LocalDateTime& created,
                         const std::string& computerName);

// The ProfileId a navigation URL names: its last segment after "/" or "\", with ".html",
// "prof_delete_password" and "prof_password" removed. Empty when that is no plain file-name
// part (empty, ".", "..", or holding NUL).
std::string ProfileUrlId(std::string_view url);
bool IsPlainProfileId(std::string_view id);

// A ProfileRecord: the computer that last wrote it, the photo path (relative to DataDir) and
// the 31 answers (answer 0 the stored password line, answer 1 the nickname).
struct ProfileRecord {
    std::string computer;
    std::string photoPath;
    std::vector<std::string> answers = std::vector<std::string>(kProfileQuestionCount);
    // Lines after the 33rd, which only the search reads.
    std::vector<std::string> extraLines;
    // How many lines the file held (33 for every record this handset writes).
    std::size_t lineCount = kProfileRecordLines;
};

// Reads a record; missing lines read as empty. Throws quilvane::IoError.
ProfileRecord ReadProfileRecord(const quilvane::DataPath& path);
// A record from its file's bytes (code page 932), as ReadProfileRecord reads it: for a list
// that reads every record through quilvane::ListedFiles.
ProfileRecord ProfileRecordOf(std::string_view cp932Bytes);
// Writes the 33 lines (line breaks inside a field become blanks, so a field stays one line)
// in one replacement: a failure leaves the old record as it was.
void WriteProfileRecord(const quilvane::DataPath& path, const ProfileRecord& record);

// The text the search looks in: the nickname, then "#c#" and each further line of the record.
std::string SearchHaystack(const ProfileRecord& record);

}  // namespace handset
