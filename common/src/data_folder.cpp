#include "quilvane/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "quilvane/descriptor.h"
#include "quilvane/errors.h"
#include "quilvane/paths.h"

namespace quilvane {

namespace {

// The steps of a relative path ("\" read as "/", one trailing "/" allowed), or nothing when a
// step is empty, "." or "..", or the path is absolute.
std::optional<std::string> CheckedRelative(std::string_view relative) {
    std::string path = ToSlashes(relative);
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (path.empty()) return path;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view step = std::string_view(path).substr(start, slash - start);
        if (step.empty() || step == "." || step == ".." || step.find('\0') != std::string_view::npos)
            return std::nullopt;
        if (slash == std::string::npos) return path;
        start = slash + 1;
    }
}

bool IsLinkAt(int folder, const std::string& name) {
    struct stat st {};
    return fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// A linked folder opened as a folder reads as "not a folder"; it is named as the link it is.
// Any other errno of the failed open stays.
void NameALinkAsSuch(int folder, const std::string& name) {
    const int error = errno;
    errno = error == ENOTDIR && IsLinkAt(folder, name) ? ELOOP : error;
}

// The folder that holds the path's last step, opened step by step from the root without
// following a link (ELOOP for a linked folder); the last step's name goes to `last`.
Descriptor OpenHoldingFolder(const DataPath& path, std::string& last) {
    Descriptor folder(Retrying([&] { return ::open(path.Root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }));
    if (!folder) return folder;
    std::string_view rest = path.Relative();
    for (;;) {
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) {
            last = std::string(rest);
            return folder;
        }
        const std::string step(rest.substr(0, slash));
        Descriptor next(Retrying(
            [&] { return ::openat(folder.Get(), step.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }));
        if (!next) {
            NameALinkAsSuch(folder.Get(), step);
            return next;
        }
        folder = std::move(next);
        rest.remove_prefix(slash + 1);
    }
}

}  // namespace

DataPath DataPath::operator/(std::string_view below) const {
    const std::optional<std::string> steps = CheckedRelative(below);
    if (!steps || steps->empty()) throw IoError("Not a path of the data folder: " + std::string(below));
    return DataPath(root_, relative_.empty() ? *steps : relative_ + "/" + *steps);
}

DataPath DataPath::Entry(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\0", 2)) != name.npos)
        throw IoError("Not a name of a folder's entry: " + std::string(name), EINVAL);
    return DataPath(root_, relative_.empty() ? std::string(name) : relative_ + "/" + std::string(name));
}

std::string DataPath::Name() const {
    const std::size_t slash = relative_.rfind('/');
    return slash == std::string::npos ? relative_ : relative_.substr(slash + 1);
}

DataPath DataPath::Folder() const {
    const std::size_t slash = relative_.rfind('/');
    return DataPath(root_, slash == std::string::npos ? std::string() : relative_.substr(0, slash));
}

DataFolder::DataFolder(std::string root) : root_(std::move(root)) {
    if (root_.empty() || root_.back() != '/') root_ += '/';
}

DataPath DataFolder::At(std::string_view relative) const {
    const std::optional<std::string> steps = CheckedRelative(relative);
    if (!steps) throw IoError("Not a path of the data folder: " + std::string(relative));
    return DataPath(root_, *steps);
}

const std::string& DataFolder::CanonicalRoot() const {
    if (!canonicalRootKnown_) {
        char resolved[PATH_MAX];
        canonicalRoot_ = ::realpath(root_.c_str(), resolved) ? resolved : "";
        canonicalRootKnown_ = !canonicalRoot_.empty();
    }
    return canonicalRoot_;
}

std::optional<std::string> DataFolder::Reached(std::string_view relative, std::string& target, bool mustExist) const {
    const std::string tail = ToSlashes(relative);
    if (tail.empty() || tail[0] == '/') return std::nullopt;
    // The browser resolves the dot segments before the file system sees the path; the file
    // system then follows the links of what is left.
    target = (std::filesystem::path(root_) / tail).lexically_normal().string();
    std::string reached;
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved)) {
        reached = resolved;
    } else {
        // A path not there yet is judged by the part that is: its links resolved, the rest as written.
        if (mustExist || (errno != ENOENT && errno != ENOTDIR)) return std::nullopt;
        std::error_code error;
        reached = std::filesystem::weakly_canonical(target, error).string();
        if (error) return std::nullopt;
    }
    const std::string& base = CanonicalRoot();
    const std::size_t prefix = base == "/" ? 0 : base.size();
    if (base.empty() || reached.size() <= prefix + 1 || reached.compare(0, prefix, base) != 0 || reached[prefix] != '/')
        return std::nullopt;
    return reached;
}

std::optional<std::string> DataFolder::Confined(std::string_view relative) const {
    std::string target;
    if (!Reached(relative, target, false)) return std::nullopt;
    return target;
}

std::optional<std::string> DataFolder::PictureFile(std::string_view relative, std::uint64_t largest) const {
    std::string target;
    const std::optional<std::string> reached = Reached(relative, target, true);
    // Only a regular file can be a picture; a device or a pipe would hold the reader, a folder
    // would show a listing, a huge file would be read whole by the browser's decoder.
    struct stat st {};
    if (!reached || ::stat(reached->c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > largest)
        return std::nullopt;
    return target;
}

std::string DataFolder::LoadablePicture(std::string_view relative) const {
    if (std::optional<std::string> file = PictureFile(relative, kLargestLoadedPicture)) return *file;
    const std::string named = root_ + ToSlashes(relative);
    if (!Confined(relative)) throw IoError("Cannot open file " + named + ": it leads out of the data folder");
    struct stat st {};
    if (::stat(named.c_str(), &st) != 0) throw IoError("Cannot open file " + named + ": " + std::strerror(errno));
    if (S_ISREG(st.st_mode))
        throw IoError("Cannot open file " + named + ": larger than " + std::to_string(kLargestLoadedPicture / kMiB) +
                      " MB, more than any picture of this system");
    throw IoError("Cannot open file " + named + ": not a picture file");
}

std::optional<std::string> DataFolder::PictureUrl(std::string_view relative) const {
    const std::optional<std::string> file = PictureFile(relative, kLargestPagePicture);
    if (!file) return std::nullopt;
    return FileUrl(*file);
}

namespace {

// What a new file's group and other may do follows the folder that holds it, whatever the umask:
// in a folder the class's group may write, every pupil's program may write what another one
// made; in a folder only its owner may write, only the owner may write the file. Never "x".
mode_t SharedFileMode(mode_t folderMode) {
    return S_IRUSR | S_IWUSR | (folderMode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
}

// A file system that keeps no modes of its own refuses a mode change as unsupported (FAT,
// exFAT, a CIFS share mounted with fixed modes, NFS squashing owners): the file keeps the mode
// it was given there.
bool Unsupported(int error) { return error == EPERM || error == EOPNOTSUPP; }

// Gives a file being made the mode its folder calls for; false only on a real failure.
bool ShareLikeFolder(int folder, int fd) {
    struct stat st {};
    if (::fstat(folder, &st) != 0) return false;
    return ::fchmod(fd, SharedFileMode(st.st_mode)) == 0 || Unsupported(errno);
}

// The flags a file made aside is opened with: the caller's, less those that only concern a
// name; it is written to (by its preparation), so never read-only.
int AsideFlags(int flags) {
    const int access = (flags & O_ACCMODE) == O_WRONLY ? O_WRONLY : O_RDWR;
    return (flags & ~(O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC | O_DIRECTORY)) | access | O_CLOEXEC;
}

// Abandons a file made aside: -1 with the errno that made it fail.
int Abandon(Descriptor& fd, int folder, const std::string* temp) {
    const int error = errno;
    fd.Reset();
    if (temp) ::unlinkat(folder, temp->c_str(), 0);
    errno = error;
    return -1;
}

constexpr int kNoNamelessFile = -2;

// Made without a name (O_TMPFILE) and linked under its name once ready: a process killed
// before leaves nothing behind. kNoNamelessFile where the file system makes no such file or
// this account cannot link one.
int CreateNameless(int folder, const char* name, int flags, const CreatePreparation& prepare) {
    Descriptor fd(Retrying([&] { return ::openat(folder, ".", O_TMPFILE | AsideFlags(flags), S_IRUSR | S_IWUSR); }));
    if (!fd) return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? kNoNamelessFile : -1;
    if (!ShareLikeFolder(folder, fd.Get()) || (prepare && !prepare(fd.Get()))) return Abandon(fd, folder, nullptr);
    const std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
    if (::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0) return fd.Release();
    if (errno != ENOENT) return Abandon(fd, folder, nullptr);  // EEXIST: the name is taken
    // Without /proc it is linked by its descriptor, which most accounts may not do.
    if (::linkat(fd.Get(), "", folder, name, AT_EMPTY_PATH) == 0) return fd.Release();
    return errno == ENOENT || errno == EPERM ? kNoNamelessFile : Abandon(fd, folder, nullptr);
}

// Made under a temporary name beside its own and renamed (or linked) into place once ready.
// The temporary name keeps the start of the name and ends in ".tmp": no reader's pattern finds
// it, and the clearing's pattern for the folder removes one a killed process left.
int CreateBesideName(int folder, const std::string& name, int flags, Placing placing,
                     const CreatePreparation& prepare) {
    std::random_device random;
    std::string temp;
    Descriptor fd;
    for (int attempt = 0; !fd; ++attempt) {
        temp = name;
        temp += '.';
        temp += std::to_string(random());
        temp += ".tmp";
        fd.Reset(Retrying([&] {
            return ::openat(folder, temp.c_str(), AsideFlags(flags) | O_CREAT | O_EXCL | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        }));
        if (!fd && (errno != EEXIST || attempt > 100)) return -1;
    }
    if (!ShareLikeFolder(folder, fd.Get()) || (prepare && !prepare(fd.Get()))) return Abandon(fd, folder, &temp);
    if (placing == Placing::Replace) {
        if (::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) return Abandon(fd, folder, &temp);
        return fd.Release();
    }
    if (::renameat2(folder, temp.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return fd.Release();
    if (errno != EINVAL && errno != ENOSYS) return Abandon(fd, folder, &temp);  // EEXIST: the name is taken
    // A file system that cannot rename without replacing (NFS) links instead.
    if (::linkat(folder, temp.c_str(), folder, name.c_str(), 0) != 0) return Abandon(fd, folder, &temp);
    ::unlinkat(folder, temp.c_str(), 0);
    return fd.Release();
}

// Every file is created here: made aside with its final mode, prepared, and only then given its
// name, so that no file ever stands under its name with another mode, not even one whose maker
// was killed (a mailbox only its owner could write would fail every classmate's mail).
int CreateAt(int folder, const std::string& name, int flags, Placing placing, const CreatePreparation& prepare) {
    if (placing == Placing::OnlyNew) {
        const int fd = CreateNameless(folder, name.c_str(), flags, prepare);
        if (fd != kNoNamelessFile) return fd;
    }
    return CreateBesideName(folder, name, flags, placing, prepare);
}

// Opens (and with O_CREAT creates) `name` in the open folder. A file that stood there keeps
// its mode (a teacher's read-only file); only a file this call made is given one.
int OpenOrCreateAt(int folder, const std::string& name, int flags) {
    const int existing = flags & ~O_CREAT;
    const bool exclusive = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
    if ((flags & O_CREAT) == 0) return Retrying([&] { return ::openat(folder, name.c_str(), existing); });
    constexpr int kAttempts = 20;  // a file that keeps appearing and vanishing under the opener
    for (int attempt = 0;; ++attempt) {
        // Most opens find their file there (a page rewritten, a log appended to): look first.
        if (!exclusive) {
            const int fd = Retrying([&] { return ::openat(folder, name.c_str(), existing); });
            if (fd >= 0 || errno != ENOENT) return fd;
        }
        const int fd = CreateAt(folder, name, flags, Placing::OnlyNew, nullptr);
        if (fd >= 0 || errno != EEXIST || exclusive || attempt == kAttempts) return fd;
    }
}

// The file `last` of an open folder, by OpenBelow's rules.
int OpenIn(int folder, const std::string& last, int flags) {
    // Anybody can make a pipe in a file's place, and opening one waits for its other end (reading
    // it, for data): a file is opened without waiting and must turn out a regular file.
    const bool file = (flags & O_DIRECTORY) == 0;
    const int opened = flags | O_NOFOLLOW | O_CLOEXEC | (file ? O_NONBLOCK : 0);
    Descriptor fd(OpenOrCreateAt(folder, last, opened));
    if (!fd) {
        NameALinkAsSuch(folder, last);
        return -1;
    }
    if (file) {
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            fd.Reset();
            errno = ENXIO;
            return -1;
        }
        // The status flags are the ones just given, so no F_GETFL is needed to clear one.
        if ((flags & O_NONBLOCK) == 0) ::fcntl(fd.Get(), F_SETFL, opened & ~O_NONBLOCK);
    }
    return fd.Release();
}

EntryFacts FactsOfStat(const struct stat& st) {
    EntryFacts facts;
    facts.kind = S_ISREG(st.st_mode)   ? EntryFacts::Kind::File
                 : S_ISDIR(st.st_mode) ? EntryFacts::Kind::Folder
                 : S_ISLNK(st.st_mode) ? EntryFacts::Kind::Link
                                       : EntryFacts::Kind::Other;
    facts.size = static_cast<std::uint64_t>(st.st_size);
    facts.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    facts.inode = static_cast<std::uint64_t>(st.st_ino);
    return facts;
}

// The entry `last` of an open folder, its link not followed.
std::optional<EntryFacts> FactsAt(int folder, const std::string& last) {
    struct stat st {};
    if (fstatat(folder, last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return FactsOfStat(st);
}

}  // namespace

namespace {

// Calls call(folder, last) with the folder that holds the file open; EISDIR for the root.
template <class Call>
int InHoldingFolder(const DataPath& path, Call&& call) {
    if (path.Relative().empty()) {
        errno = EISDIR;
        return -1;
    }
    std::string last;
    const Descriptor folder = OpenHoldingFolder(path, last);
    if (!folder) return -1;
    return call(folder.Get(), last);
}

}  // namespace

int OpenBelow(const DataPath& path, int flags) {
    return InHoldingFolder(path, [&](int folder, const std::string& last) { return OpenIn(folder, last, flags); });
}

int CreateBelow(const DataPath& path, int flags, Placing placing, const CreatePreparation& prepare) {
    return InHoldingFolder(path, [&](int folder, const std::string& last) {
        const int fd = CreateAt(folder, last, flags | O_NOFOLLOW | O_CLOEXEC, placing, prepare);
        if (fd < 0) NameALinkAsSuch(folder, last);
        return fd;
    });
}

int OpenFolderBelow(const DataPath& folder) {
    if (folder.Relative().empty())
        return Retrying([&] { return ::open(folder.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    return OpenBelow(folder, O_RDONLY | O_DIRECTORY);
}

std::optional<EntryFacts> FactsOf(const DataPath& path) {
    if (path.Relative().empty()) {
        struct stat st {};
        if (::stat(path.Root().c_str(), &st) != 0) return std::nullopt;
        return FactsOfStat(st);
    }
    std::string last;
    const Descriptor folder = OpenHoldingFolder(path, last);
    if (!folder) return std::nullopt;
    return FactsAt(folder.Get(), last);
}

HeldFolder::HeldFolder(const DataPath& folder) : path_(folder) {
    fd_.Reset(OpenFolderBelow(folder));
    if (!fd_) error_ = errno;
}

bool HeldFolder::Holds(const DataPath& path) const {
    if (path.Root() != path_.Root() || path.Relative().size() <= path_.Relative().size()) return false;
    if (path_.Relative().empty()) return path.Relative().find('/') == std::string::npos;
    return path.Relative().compare(0, path_.Relative().size(), path_.Relative()) == 0 &&
           path.Relative()[path_.Relative().size()] == '/' &&
           path.Relative().find('/', path_.Relative().size() + 1) == std::string::npos;
}

int HeldFolder::Open(const DataPath& path, int flags) const {
    if (!Holds(path)) return OpenBelow(path, flags);
    if (!fd_) {
        errno = error_;
        return -1;
    }
    return OpenIn(fd_.Get(), path.Name(), flags);
}

std::optional<EntryFacts> HeldFolder::FactsOf(const DataPath& path) const {
    if (!Holds(path)) return quilvane::FactsOf(path);
    if (!fd_) return std::nullopt;
    return FactsAt(fd_.Get(), path.Name());
}

std::optional<EntryFacts> HeldFolder::FactsOfName(std::string_view name) const {
    if (!fd_ || name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        return std::nullopt;
    return FactsAt(fd_.Get(), std::string(name));
}

int HeldFolder::OpenListing() const {
    if (!fd_) {
        errno = error_;
        return -1;
    }
    // A listing of its own: the entries are read from a fresh position.
    return Retrying([&] { return ::openat(fd_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
}

bool FileExists(const DataPath& path) {
    const std::optional<EntryFacts> facts = FactsOf(path);
    return facts && facts->kind == EntryFacts::Kind::File;
}

int UnlinkBelow(const DataPath& path) {
    std::string last;
    const Descriptor folder = OpenHoldingFolder(path, last);
    if (!folder) return -1;
    return ::unlinkat(folder.Get(), last.c_str(), 0);
}

namespace {

// Calls call(fromFolder, fromName, toFolder, toName) with both holding folders open.
template <class Call>
int WithTwoFolders(const DataPath& a, const DataPath& b, Call&& call) {
    std::string from, to;
    const Descriptor fromFolder = OpenHoldingFolder(a, from);
    if (!fromFolder) return -1;
    const Descriptor toFolder = OpenHoldingFolder(b, to);
    if (!toFolder) return -1;
    return call(fromFolder.Get(), from.c_str(), toFolder.Get(), to.c_str());
}

}  // namespace

int RenameBelow(const DataPath& from, const DataPath& to) {
    return WithTwoFolders(from, to, [](int fromFolder, const char* fromName, int toFolder, const char* toName) {
        return ::renameat(fromFolder, fromName, toFolder, toName);
    });
}

std::string DataIoErrorText(const char* what, const DataPath& path, int error) {
    if (error == ELOOP)
        return std::string(what) + " " + path.Full() + ": a symbolic link stands there, which is never followed";
    if (error == ENXIO) return std::string(what) + " " + path.Full() + ": no regular file stands there";
    if (error == EMLINK)
        return std::string(what) + " " + path.Full() + ": the file has another name, which is never written through";
    return std::string(what) + " " + path.Full() + ": " + std::strerror(error);
}

}  // namespace quilvane
