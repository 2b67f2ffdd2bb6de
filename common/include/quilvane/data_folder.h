#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "quilvane/descriptor.h"
#include "quilvane/file_bounds.h"

// The shared data folder and the only way into it. Every pupil can write the folder, so what
// lies in it is untrusted: a file or folder there may be a symbolic link to anywhere. Every
// file is therefore opened, created, appended to, rewritten and deleted through a DataPath:
// the folders below the data folder and the file itself are opened without following links,
// so a link stands for nothing (a linked folder is not entered, a linked file not written).
namespace quilvane {

// A file or folder below the data folder: the folder as the program found it (its own path is
// trusted, links and all) and the path below it, "/"-separated, never climbing out.
class DataPath {
public:
    DataPath() = default;                                      // names nothing until assigned
    const std::string& Root() const { return root_; }          // ends in "/"
    const std::string& Relative() const { return relative_; }  // "log/log_PC01.dat"; "" for the root
    // Root() + Relative(): for the browser, for messages and for comparisons.
    std::string Full() const { return root_ + relative_; }
    // One or more steps further down: "\" separates too; an empty step, "." or ".." is an IoError.
    DataPath operator/(std::string_view below) const;
    // The entry of this folder that a listing found, by its name as it stands: a "\" is part
    // of the name here, not a separator. An IoError for "", ".", ".." or a name holding "/",
    // which no listing gives.
    DataPath Entry(std::string_view name) const;
    // The last step's name ("" for the root).
    std::string Name() const;
    // The folder that holds it (the root for a step of the root).
    DataPath Folder() const;

    bool operator==(const DataPath& other) const = default;

private:
    friend class DataFolder;
    DataPath(std::string root, std::string relative) : root_(std::move(root)), relative_(std::move(relative)) {}
    std::string root_;
    std::string relative_;
};

class DataFolder {
public:
    DataFolder() = default;
    // An absolute folder; a "/" is added at its end.
    explicit DataFolder(std::string root);

    const std::string& Root() const { return root_; }
    // A path below the folder ("\" read as "/"; "" names the folder itself); an IoError for an
    // absolute path or one with an empty step, "." or "..".
    DataPath At(std::string_view relative) const;

    // The path that outside text names below the folder, as the browser reads it (every "\" a
    // "/", dot segments resolved, then links followed): the folder as given + the normalised
    // text, when the final path lies strictly inside the folder; nothing otherwise. The file
    // need not exist.
    std::optional<std::string> Confined(std::string_view relative) const;
    // What a page may show of a picture that outside text names, read the same way: the file
    // URL of the picture when it is a regular file inside this folder of at most
    // kLargestPagePicture bytes; nothing otherwise (outside, a folder, a device, a pipe,
    // missing, larger than any picture of this system).
    std::optional<std::string> PictureUrl(std::string_view relative) const;
    // The same picture's path, for a program that loads it itself (up to kLargestLoadedPicture
    // bytes), or an IoError saying why there is no picture to load (missing, outside the folder,
    // not a regular file, too large).
    std::string LoadablePicture(std::string_view relative) const;

private:
    // Confined's judgement: the normalised path goes to `target`, its final path (links
    // followed) is returned. A file that must exist is judged by one realpath.
    std::optional<std::string> Reached(std::string_view relative, std::string& target, bool mustExist) const;
    std::optional<std::string> PictureFile(std::string_view relative, std::uint64_t largest) const;
    // The folder with every link resolved, found once (pictures are judged against it).
    const std::string& CanonicalRoot() const;

    std::string root_;
    mutable std::string canonicalRoot_;
    mutable bool canonicalRootKnown_ = false;
};

// Opens a file below the data folder with open(2) flags (O_NOFOLLOW and O_CLOEXEC added): -1
// with errno set when it fails; ELOOP when the file or a folder on the way is a symbolic link;
// ENXIO, at once, when anything but a regular file stands there (a pipe, a device, a folder),
// unless O_DIRECTORY asks for a folder.
// Every file the programs create in the data folder is created here. The class shares the
// folder through one group, so a new file's group and other bits follow its folder's, whatever
// the umask: read and write as the folder gives them, never execute (owner: read and write). The
// group is the folder's where the folder is setgid. A file that stood there already keeps its
// mode. A file created under a temporary name and renamed or linked into place carries its mode.
int OpenBelow(const DataPath& path, int flags);
// Opens a folder below the data folder for reading its entries (the root too); -1 with errno.
int OpenFolderBelow(const DataPath& folder);

// What an entry of the folder is, seen without following a link.
struct EntryFacts {
    enum class Kind { File, Folder, Link, Other } kind = Kind::Other;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // last write, nanoseconds since the epoch
    std::uint64_t inode = 0;
};

// A folder below the data folder opened once (without following a link) for a request that
// reaches many of its files: each of its files is opened from it, by the rules of OpenBelow,
// instead of step by step from the root. A folder that could not be opened holds no file; its
// files fail as OpenBelow would (missing, or ELOOP for a link in the folder's place). A path
// that is not one of its files goes the whole way from the root.
class HeldFolder {
public:
    explicit HeldFolder(const DataPath& folder);
    const DataPath& Path() const { return path_; }
    // OpenBelow(path, flags).
    int Open(const DataPath& path, int flags) const;
    // quilvane::FactsOf(path).
    std::optional<EntryFacts> FactsOf(const DataPath& path) const;
    // A descriptor of its own for reading the folder's entries; -1 with errno.
    int OpenListing() const;

private:
    bool Holds(const DataPath& path) const;  // a file directly in this folder

    DataPath path_;
    Descriptor fd_;
    int error_ = 0;
};

// The pictures of one page, each text judged once: the profiles of a class share a dozen
// illustrations.
class PagePictures {
public:
    explicit PagePictures(const DataFolder& data) : data_(data) {}
    const std::optional<std::string>& Url(const std::string& relative) {
        auto found = urls_.find(relative);
        if (found == urls_.end()) found = urls_.emplace(relative, data_.PictureUrl(relative)).first;
        return found->second;
    }

private:
    const DataFolder& data_;
    std::unordered_map<std::string, std::optional<std::string>> urls_;
};

// Nothing when the entry is missing or cannot be reached (a folder on the way is a link).
std::optional<EntryFacts> FactsOf(const DataPath& path);
// True for a regular file (not a link to one).
bool FileExists(const DataPath& path);

// Removes the entry itself (a link, never what it names); 0, or -1 with errno.
int UnlinkBelow(const DataPath& path);
// Gives the existing file a second name (a hard link; both in the data folder); 0, or -1 with
// errno (EEXIST when the name is taken).
int LinkBelow(const DataPath& existing, const DataPath& name);

// Renames within the data folder, replacing what stands at `to` (a link there is replaced, not
// followed); 0, or -1 with errno.
int RenameBelow(const DataPath& from, const DataPath& to);

// "Cannot open file /x/y.dat: No such file or directory"; a refused link is named as such, and
// EMLINK stands for a file refused for writing because it has a second name (a hard link).
std::string DataIoErrorText(const char* what, const DataPath& path, int error);

}  // namespace quilvane
