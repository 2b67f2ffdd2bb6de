#include "quilvane/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "quilvane/descriptor.h"
#include "quilvane/errors.h"
#include "quilvane/record_lock.h"

namespace quilvane {

namespace {

// A name cut into characters (UTF-8 sequences; a stray byte counts as one character), each
// held as its length and bytes, ASCII letters folded to lower case, so "?" stands for one
// character and the match ignores case. Names are cut into a buffer the search reuses: a
// folder of a year's view files holds a hundred thousand of them.
using Character = std::uint64_t;

Character OneByte(unsigned char b) { return (Character{1} << 32) | b; }

void CutCharacters(std::string_view text, std::vector<Character>& chars) {
    chars.clear();
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const std::size_t length = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::size_t n = 1;
        while (n < length && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        if (n == 1) {
            chars.push_back(OneByte(b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b));
        } else {
            Character c = Character{n} << 32;
            for (std::size_t k = 0; k < n; ++k)
                c |= Character{static_cast<unsigned char>(text[i + k])} << (8 * (n - 1 - k));
            chars.push_back(c);
        }
        i += n;
    }
}

bool Matches(const std::vector<Character>& name, const std::vector<Character>& pattern, std::size_t patternSize) {
    const Character any = OneByte('?'), star = OneByte('*');
    std::size_t n = 0, p = 0;
    // Iterative glob with back-tracking to the last "*".
    std::size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < patternSize && (pattern[p] == any || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < patternSize && pattern[p] == star) {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < patternSize && pattern[p] == star) ++p;
    return p == patternSize;
}

bool MatchesWildcard(const std::vector<Character>& name, const std::vector<Character>& pattern) {
    if (Matches(name, pattern, pattern.size())) return true;
    // A trailing ".*" also matches a name without an extension, so "*.*" means every name.
    const std::size_t size = pattern.size();
    return size >= 2 && pattern[size - 2] == OneByte('.') && pattern[size - 1] == OneByte('*') &&
           Matches(name, pattern, size - 2);
}

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Name order: ignoring case, then bytewise, so every machine lists a folder alike.
bool NameOrder(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char fa = Folded(a[i]), fb = Folded(b[i]);
        if (fa != fb) return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Eight bytes of the folded name from `from` on as one number, for a quick first comparison
// (names hold no NUL, so a name that ends early pads with the smallest byte and comes first).
std::uint64_t FoldedBytes(const std::string& name, std::size_t from) {
    std::uint64_t value = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        value = value << 8 | (i < name.size() ? static_cast<unsigned char>(Folded(name[i])) : 0u);
    return value;
}

// Sorts by the first sixteen folded bytes held beside each name, so that most comparisons of
// a large folder touch no name at all; equal beginnings fall back to the whole names.
void SortInNameOrder(std::vector<std::string>& names) {
    struct Keyed {
        std::uint64_t first, second;
        std::size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keyed.push_back({FoldedBytes(names[i], 0), FoldedBytes(names[i], 8), i});
    std::sort(keyed.begin(), keyed.end(), [&names](const Keyed& a, const Keyed& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.second != b.second) return a.second < b.second;
        return NameOrder(names[a.index], names[b.index]);
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const Keyed& k : keyed) sorted.push_back(std::move(names[k.index]));
    names = std::move(sorted);
}

// What a folder entry is, without following a link; the entry's own type saves a look-up where
// the file system reports it.
unsigned char EntryType(DIR* dir, const dirent* entry) {
#ifdef _DIRENT_HAVE_D_TYPE
    if (entry->d_type != DT_UNKNOWN) return entry->d_type;
#endif
    struct stat st {};
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
    if (S_ISREG(st.st_mode)) return DT_REG;
    if (S_ISDIR(st.st_mode)) return DT_DIR;
    if (S_ISLNK(st.st_mode)) return DT_LNK;
    return DT_UNKNOWN;
}

using Folder = std::unique_ptr<DIR, int (*)(DIR*)>;

Folder OpenListing(int descriptor) {
    Descriptor fd(descriptor);
    if (!fd) return Folder(nullptr, closedir);
    DIR* dir = fdopendir(fd.Get());
    if (dir) fd.Release();  // the listing owns it now
    return Folder(dir, closedir);
}

Folder OpenListing(const DataPath& folder) { return OpenListing(OpenFolderBelow(folder)); }

// The text after a leading "*" when that is all the pattern asks for: ASCII without wildcards.
// ASCII bytes are whole characters of any name, so a plain comparison of the name's last bytes
// (letters folded) matches exactly what the wildcard would.
std::optional<std::string_view> FixedSuffix(std::string_view pattern) {
    if (pattern.empty() || pattern[0] != '*') return std::nullopt;
    const std::string_view suffix = pattern.substr(1);
    for (const char c : suffix)
        if (c == '*' || c == '?' || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    return suffix;
}

bool EndsWithFolded(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (Folded(tail[i]) != Folded(suffix[i])) return false;
    return true;
}

// Calls fn(name, type) for each entry whose name matches the pattern; 0 once the listing is
// read to its end, or the errno of a listing that broke off.
template <class Fn>
int ForEachMatch(DIR* dir, std::string_view pattern, Fn&& fn) {
    const std::optional<std::string_view> suffix = FixedSuffix(pattern);
    std::vector<Character> patternChars, nameChars;
    CutCharacters(pattern, patternChars);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) return errno;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (suffix) {
            if (!EndsWithFolded(name, *suffix)) continue;
        } else {
            CutCharacters(name, nameChars);
            if (!MatchesWildcard(nameChars, patternChars)) continue;
        }
        fn(name, EntryType(dir, entry));
    }
}

// The regular files of a listing whose names match, in the order the folder gives them. A
// folder that could not be opened (errno still telling why) or read to its end gives no names,
// or an IoError naming it when `unlistable` asks for one; a missing folder is no failure.
std::vector<std::string> RegularFiles(const Folder& dir, std::string_view pattern, const DataPath& folder,
                                      Unlistable unlistable) {
    std::vector<std::string> names;
    const auto fail = [&](int error) {
        if (unlistable == Unlistable::Fails && error != ENOENT)
            throw IoError(DataIoErrorText("Cannot list folder", folder, error), error);
        names.clear();
        return names;
    };
    if (!dir) return fail(errno);
    errno = 0;
    ForEachMatch(dir.get(), pattern, [&names](std::string_view name, unsigned char type) {
        if (type == DT_REG) names.emplace_back(name);
        errno = 0;  // readdir tells its end from a failure by errno alone
    });
    if (errno != 0) return fail(errno);
    return names;
}

enum class Deletion { Deleted, Missing, Folder, ReadOnly, Held, Refused };

Deletion Unlinked(int folder, const char* name, int& error) {
    if (unlinkat(folder, name, 0) == 0) return Deletion::Deleted;
    error = errno;
    return error == ENOENT ? Deletion::Missing : Deletion::Refused;
}

// Deletes one entry of an open folder by the clearing's rule.
Deletion DeleteEntry(int folder, const char* name, int& error) {
    struct stat st {};
    if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        return errno == ENOENT ? Deletion::Missing : Deletion::Refused;
    }
    if (S_ISDIR(st.st_mode)) return Deletion::Folder;
    // A link goes itself; what it names is never touched.
    if (!S_ISREG(st.st_mode)) return Unlinked(folder, name, error);
    // A file without any write permission counts as read-only and is kept, as the clearing
    // of the history expects of read-only files (whoever runs it, root included).
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Deletion::ReadOnly;
    // A file that another program reads or writes at this moment holds its lock: it is kept
    // rather than pulled away under that program. The lock is tried once, without waiting,
    // and held until the name is gone.
    const Descriptor fd(Retrying([&] { return openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    if (fd) {
        if (LockWholeFile(fd.Get(), F_WRLCK, LockWait::Try) != 0) return Deletion::Held;
        return Unlinked(folder, name, error);
    }
    error = errno;
    if (error == ENOENT) return Deletion::Missing;
    if (error != EACCES && error != EPERM) return Deletion::Refused;
    // A pupil's file left to its owner alone still goes where the folder lets this account
    // delete it. Its lock can only be looked at, and only where the file may be read.
    const Descriptor look(Retrying([&] { return openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    if (look && LockHeldElsewhere(look.Get())) return Deletion::Held;
    return Unlinked(folder, name, error);
}

}  // namespace

std::vector<std::string> FindFiles(const DataPath& folder, std::string_view pattern, Unlistable unlistable) {
    std::vector<std::string> names = RegularFiles(OpenListing(folder), pattern, folder, unlistable);
    SortInNameOrder(names);
    return names;
}

std::vector<std::string> FindFiles(const HeldFolder& folder, std::string_view pattern, Unlistable unlistable) {
    std::vector<std::string> names =
        RegularFiles(OpenListing(folder.OpenListing()), pattern, folder.Path(), unlistable);
    SortInNameOrder(names);
    return names;
}

std::vector<std::string> FindFilesInAnyOrder(const DataPath& folder, std::string_view pattern, Unlistable unlistable) {
    return RegularFiles(OpenListing(folder), pattern, folder, unlistable);
}

namespace {

// The entry left when the clearing's rule was applied to it; nothing when it is gone.
std::optional<KeptEntry> Kept(Deletion deletion, std::string name, int error) {
    switch (deletion) {
        case Deletion::Deleted:
        case Deletion::Missing:
            return std::nullopt;
        case Deletion::Folder:
            return KeptEntry{std::move(name), KeptEntry::Why::Refused, EISDIR};
        case Deletion::ReadOnly:
            return KeptEntry{std::move(name), KeptEntry::Why::ReadOnly, 0};
        case Deletion::Held:
            return KeptEntry{std::move(name), KeptEntry::Why::Held, 0};
        case Deletion::Refused:
            return KeptEntry{std::move(name), KeptEntry::Why::Refused, error};
    }
    return std::nullopt;
}

}  // namespace

std::string KeptReason(const KeptEntry& entry) {
    switch (entry.why) {
        case KeptEntry::Why::ReadOnly:
            return "read-only";
        case KeptEntry::Why::Held:
            return "in use by another program";
        case KeptEntry::Why::Refused:
            break;
    }
    return std::strerror(entry.error);
}

std::string KeptText(const std::string& path, const KeptEntry& entry) {
    return "Cannot delete file " + path + ": " + KeptReason(entry);
}

FolderClearing ClearFiles(const DataPath& folder, std::string_view pattern) {
    FolderClearing cleared;
    const Folder dir = OpenListing(folder);
    if (!dir) {
        if (errno != ENOENT) cleared.listingError = errno;
        return cleared;
    }
    std::vector<std::string> names;
    cleared.listingError = ForEachMatch(dir.get(), pattern, [&names](std::string_view name, unsigned char type) {
        if (type != DT_DIR) names.emplace_back(name);
    });
    SortInNameOrder(names);
    // Each entry is handled by its name in this folder alone: a name is never read as a path.
    for (std::string& name : names) {
        int error = 0;
        const Deletion deletion = DeleteEntry(dirfd(dir.get()), name.c_str(), error);
        // A folder that an unknown entry type hid is left as the listing would have left it.
        if (deletion == Deletion::Folder) continue;
        if (std::optional<KeptEntry> kept = Kept(deletion, std::move(name), error))
            cleared.kept.push_back(std::move(*kept));
    }
    return cleared;
}

void RemoveFile(const DataPath& file) {
    const Folder dir = OpenListing(file.Folder());
    if (!dir) {
        if (errno == ENOENT) return;
        throw IoError(DataIoErrorText("Cannot delete file", file, errno));
    }
    int error = 0;
    const std::string name = file.Name();
    const Deletion deletion = DeleteEntry(dirfd(dir.get()), name.c_str(), error);
    if (const std::optional<KeptEntry> kept = Kept(deletion, name, error))
        throw IoError(KeptText(file.Full(), *kept));
}

}  // namespace quilvane
