#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quilvane/data_folder.h"

// What either program makes sure of before it writes anything where it was started: that the
// folders it needs are there, and that this account may write what start-up writes. A pupil
// whose session began before the account joined the class group may read the classroom but
// write nothing in it; said at start-up, that is one box instead of a failure at every step.
namespace quilvane {

// The first of `folders` (relative to the data folder, "" for the folder itself) that is no
// folder there (missing, a file, a link); nothing when every one is there.
std::optional<std::string> FirstMissingFolder(const DataFolder& data, std::span<const std::string_view> folders);

// Something start-up is about to write: a file written in place (one that is there must be
// writable, a missing one is created in its folder), or a folder it creates or replaces files
// in under new names.
struct WriteTarget {
    enum class Kind { File, Folder } kind;
    DataPath path;
};

// A target this account may not write, and why (EACCES, EPERM or EROFS); for a missing file,
// the folder it would be created in.
struct WriteRefusal {
    WriteTarget target;
    int error = 0;
};

// The first target this account may not write, probed without writing or creating anything.
// Only a refusal counts: a missing folder, a link or a pipe is left to the step that meets it.
std::optional<WriteRefusal> FirstRefusedWrite(std::span<const WriteTarget> targets);

// The one message for it, in Japanese: the folder, the file when it is one, and the likely
// causes (an account not yet in the class group in this session, a folder not shared as set up).
std::string NotWritableMessage(const WriteRefusal& refusal);

}  // namespace quilvane
