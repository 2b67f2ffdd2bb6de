/*
 * Derives a profile's file paths from its id, picks a free id for a new profile, and converts
 * records between their line form and ProfileRecord. An id is TimeDigits of a time followed by a
 * computer name. NewProfileId tries successive seconds of the same day until neither the record
 * nor the page of that id exists. Records come from a file or from code page 932 bytes, and both
 * paths go through RecordOfLines. A record is written back as exactly kProfileRecordLines lines,
 * checked against the Records size bound, then replaced atomically; SearchHaystack joins its
 * answers from answer 1 on for text search.
 */
#include "services/profile_files.h"

#include "quilvane/cp932.h"
#include "quilvane/data_layout.h"
#include "quilvane/errors.h"
#include "quilvane/paths.h"
#include "quilvane/record_format.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

namespace layout = quilvane::layout;

constexpr int kSecondsPerDay = 24 * 60 * 60;

// Only the clock fields change, so the date stays that of `time`. For example, second 3725 gives
// 01:02:05.
quilvane::LocalDateTime AtSecondOfDay(quilvane::LocalDateTime time, int second) {
    time.hour = second / 3600;
    time.minute = second / 60 % 60;
    time.second = second % 60;
    return time;
}

// A profile's identity: TimeDigits of its creation + the author's computer name.
std::string ProfileId(const quilvane::LocalDateTime& created, const std::string& computerName) {
    return quilvane::TimeDigits(created) + computerName;
}

}  // namespace

ProfileFiles ProfilePaths(const HandsetPaths& paths, const std::string& profileId) {
    return {paths.Data(layout::kProfilePages) / (profileId + ".html"),
            paths.Data(layout::kProfileRecords) / (profileId + ".dat"),
            paths.Data(layout::kProfileViews) / (profileId + ".dat")};
}

quilvane::DataPath ProfileViewFile(const HandsetPaths& paths, const std::string& profileId,
                                   const quilvane::LocalDateTime& viewed, const std::string& viewer) {
    return paths.Data(layout::kProfileViews) / (profileId + quilvane::TimeDigits(viewed) + viewer + ".dat");
}

std::string NewProfileId(const HandsetPaths& paths, const quilvane::LocalDateTime& created,
                         const std::string& computerName) {
    // Each of the day's 86400 seconds is tried once, starting at the creation second and wrapping
    // modulo kSecondsPerDay. For example, a start of 23:59:59 (86399) next tries 00:00:00 on the
    // same date.
    const int start = created.hour * 3600 + created.minute * 60 + created.second;
    for (int step = 0; step < kSecondsPerDay; ++step) {
        const std::string id = ProfileId(AtSecondOfDay(created, (start + step) % kSecondsPerDay), computerName);
        const ProfileFiles files = ProfilePaths(paths, id);
        // An id counts as free only when both its record and its page are absent; the view file is
        // not looked at.
        if (!quilvane::FileExists(files.record) && !quilvane::FileExists(files.page)) return id;
    }
    throw quilvane::IoError("Every profile name of " + computerName + " is taken");
}

bool IsPlainProfileId(std::string_view id) { return quilvane::IsPlainFileName(id); }

// Keeps what follows the last slash or backslash, then removes the three markers wherever they
// occur. For example, "a/b/123PC.html" gives "123PC". A result that is not a plain file name comes
// back empty.
std::string ProfileUrlId(std::string_view url) {
    const std::size_t slash = url.find_last_of("/\\");
    std::string id(slash == std::string_view::npos ? url : url.substr(slash + 1));
    for (const char* removed : {".html", "prof_delete_password", "prof_password"})
        quilvane::ReplaceAll(id, removed, "");
    return IsPlainProfileId(id) ? id : std::string();
}

namespace {

ProfileRecord RecordOfLines(const std::vector<std::string>& lines) {
    // Line numbers are 1-based. A number past the end gives an empty string, so a short record
    // reads as blank fields.
    auto line = [&lines](std::size_t n) { return n <= lines.size() ? lines[n - 1] : std::string(); };
    ProfileRecord record;
    record.lineCount = lines.size();
    record.computer = line(1);
    record.photoPath = line(2);
    for (int i = 0; i < kProfileQuestionCount; ++i) record.answers[i] = line(3 + i);
    // Lines beyond the fixed record length are kept in extraLines, so search can still see them.
    if (lines.size() > static_cast<std::size_t>(kProfileRecordLines))
        record.extraLines.assign(lines.begin() + kProfileRecordLines, lines.end());
    return record;
}

}  // namespace

ProfileRecord ReadProfileRecord(const quilvane::DataPath& path) {
    return RecordOfLines(quilvane::ReadLines(path, quilvane::FileKind::Records));
}

ProfileRecord ProfileRecordOf(std::string_view cp932Bytes) {
    std::vector<std::string> lines;
    quilvane::ForEachLineIn(cp932Bytes, [&](std::string_view line) { lines.push_back(quilvane::FromCp932(line)); });
    return RecordOfLines(lines);
}

void WriteProfileRecord(const quilvane::DataPath& path, const ProfileRecord& record) {
    std::vector<std::string> lines;
    lines.reserve(kProfileRecordLines);
    lines.push_back(quilvane::FlattenLineBreaks(record.computer));
    lines.push_back(quilvane::FlattenLineBreaks(record.photoPath));
    for (const std::string& answer : record.answers) lines.push_back(quilvane::FlattenLineBreaks(answer));
    // Pads with empty lines or cuts to kProfileRecordLines. extraLines are never written back.
    lines.resize(kProfileRecordLines);
    std::string bytes;
    // A record no reader would take back is not written: the pupil hears of it instead.
    for (const std::string& line : lines) bytes += quilvane::RecordLineBytes(path, line);
    // The size limit applies to the encoded bytes. The message states the bound in whole MiB,
    // rounded down.
    if (bytes.size() > quilvane::BoundOf(quilvane::FileKind::Records).bytes)
        throw quilvane::IoError("Cannot write file " + path.Full() + ": larger than " +
                                std::to_string(quilvane::BoundOf(quilvane::FileKind::Records).bytes / quilvane::kMiB) +
                                " MB");
    // Written aside and renamed over the record: a failed write (a full disk) leaves the
    // pupil's old record whole instead of a cut one.
    quilvane::ReplaceFileAtomically(path, bytes);
}

std::string SearchHaystack(const ProfileRecord& record) {
    // Line 4 is answer 1; the lines after it, as far as the record goes, follow it.
    const std::string separator(quilvane::kRecordSeparator);
    std::string haystack = record.answers[1];
    for (std::size_t line = 5; line <= record.lineCount && line <= static_cast<std::size_t>(kProfileRecordLines);
         ++line)
        haystack += separator + record.answers[line - 3];
    for (const std::string& line : record.extraLines) haystack += separator + line;
    return haystack;
}

}  // namespace handset
