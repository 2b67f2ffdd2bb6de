#include "quilvane/file_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace quilvane {

namespace {

// A name cut into characters (UTF-8 sequences; a stray byte counts as one character), ASCII
// letters folded to lower case, so "?" stands for one character and the match ignores case.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        std::size_t length = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::size_t n = 1;
        while (n < length && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        std::string c(text.substr(i, n));
        if (n == 1 && b >= 'A' && b <= 'Z')
            c[0] = static_cast<char>(b - 'A' + 'a');
        chars.push_back(std::move(c));
        i += n;
    }
    return chars;
}

bool Matches(const std::vector<std::string>& name, const std::vector<std::string>& pattern) {
    std::size_t n = 0, p = 0;
    // Iterative glob with back-tracking to the last "*".
    std::size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == "?" || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == "*") {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == "*")
        ++p;
    return p == pattern.size();
}

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
    const auto nameChars = Characters(name);
    const auto patternChars = Characters(pattern);
    if (Matches(nameChars, patternChars))
        return true;
    // A trailing ".*" also matches a name without an extension, so "*.*" means every name.
    const std::size_t size = patternChars.size();
    if (size >= 2 && patternChars[size - 2] == "." && patternChars[size - 1] == "*") {
        const std::vector<std::string> stem(patternChars.begin(), patternChars.end() - 2);
        return Matches(nameChars, stem);
    }
    return false;
}

std::string Folded(const std::string& name) {
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

}  // namespace

std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (MatchesWildcard(name, pattern))
            names.push_back(name);
    }
    // Name order: ignoring case, then bytewise, so every machine lists a folder alike.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(Folded(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& entry : keyed)
        names.push_back(std::move(entry.second));
    return names;
}

bool DeleteFile(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // A file without any write permission counts as read-only and is kept, as the clearing
    // of the history expects of read-only files.
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return unlink(path.c_str()) == 0;
}

}  // namespace quilvane
