#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "quilvane/data_folder.h"

namespace quilvane {

// What a search makes of a folder that stands there but cannot be opened or listed (a folder
// without read permission, a link in its place, a read error): a missing folder is no failure,
// it holds no files.
enum class Unlistable {
    NoNames,  // no names, as an empty folder
    Fails,    // an IoError naming the folder, carrying the errno
};

// Names (not paths) of the regular files in a folder of the data folder whose names match a
// DOS-style wildcard pattern ("*" and "?", case-insensitive, "*.*" matches every name), in
// name order. A symbolic link is no file of the folder and is never listed; a missing folder
// gives no names, and so, unless `unlistable` asks for an IoError, does one it cannot list.
// A name is listed as it stands: it may hold "\" (DataPath::Entry reaches it).
std::vector<std::string> FindFiles(const DataPath& folder, std::string_view pattern,
                                   Unlistable unlistable = Unlistable::NoNames);
// The same of a folder held open for the request.
std::vector<std::string> FindFiles(const HeldFolder& folder, std::string_view pattern,
                                   Unlistable unlistable = Unlistable::NoNames);
// The same names in the order the folder gives them, for a caller that only counts them: a
// year's view files are a hundred thousand names.
std::vector<std::string> FindFilesInAnyOrder(const DataPath& folder, std::string_view pattern,
                                             Unlistable unlistable = Unlistable::NoNames);

// An entry the clearing left, by its name in the folder it was listed in (whatever that name
// holds: a "\" in it is no step of any path).
struct KeptEntry {
    enum class Why { ReadOnly, Held, Refused };
    std::string name;
    Why why = Why::Refused;
    int error = 0;  // Refused: the errno of the refusal
};

// What the clearing of one folder left.
struct FolderClearing {
    // The errno when the folder could not be opened or listed (a link in its place, a folder
    // this account may not read); 0 when it was listed, or is missing, which leaves nothing.
    int listingError = 0;
    std::vector<KeptEntry> kept;  // in name order
};

// The clearing of the history in one folder: every entry whose name matches the pattern is
// deleted, but never a folder, never a file without any write permission bit and never a file
// another program holds under a lock at this moment (tried without waiting). A file this
// account may not open is still deleted where the folder lets it; its lock is then looked at
// only when it can be opened for reading. A symbolic link is deleted itself, never what it
// names; a folder that is a link is not entered. Folders are passed over silently.
FolderClearing ClearFiles(const DataPath& folder, std::string_view pattern);

// "read-only", "in use by another program", or the system's text of the refusal.
std::string KeptReason(const KeptEntry& entry);
// "Cannot delete file <path>: <reason>".
std::string KeptText(const std::string& path, const KeptEntry& entry);

// Deletes one file by the same rule; an IoError saying why when it stays. A file already gone
// is no failure.
void RemoveFile(const DataPath& file);

}  // namespace quilvane
