#pragma once
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "quilvane/cp932.h"
#include "quilvane/data_folder.h"

namespace fakes {

// A new empty folder under the system's temp folder, named prefix-XXXXXX; throws when none can
// be made, so no test goes on to write into "" (the current folder).
inline std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Cannot create " + pattern + ": " + std::strerror(errno));
    return pattern;
}

// A folder that lives as long as the test; helpers write and read raw or code page 932 files.
class TempFolder {
public:
    TempFolder() : path_(MakeTempFolder("quilvane-test")) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // The folder as a data folder, and a path in it, for the library's file operations.
    quilvane::DataFolder Data() const { return quilvane::DataFolder(path_); }
    quilvane::DataPath File(const std::string& relative) const { return Data().At(relative); }

    void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(*this / relative); }
    // Writes raw bytes, creating folders on the way.
    void WriteBytes(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = *this / relative;
        std::filesystem::create_directories(file.parent_path());
        PutBytes(file, bytes);
    }
    // Writes UTF-8 text as code page 932 (line breaks as given).
    void WriteText(const std::string& relative, const std::string& utf8) const {
        WriteBytes(relative, quilvane::ToCp932(utf8));
    }
    std::string ReadBytes(const std::string& relative) const { return GetBytes(*this / relative); }
    std::string ReadText(const std::string& relative) const { return quilvane::FromCp932(ReadBytes(relative)); }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(*this / relative); }

    // Raw bytes at a full path, bypassing the library under test.
    static void PutBytes(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string GetBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void PutBytes(const quilvane::DataPath& file, const std::string& bytes) { PutBytes(file.Full(), bytes); }
    static std::string GetBytes(const quilvane::DataPath& file) { return GetBytes(file.Full()); }

    // Every entry below the folder by its relative path: a file's bytes, "<folder>" for a
    // folder. Two equal snapshots tell that nothing was written, created or deleted between.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
            const std::string relative = std::filesystem::relative(entry.path(), path_).string();
            entries[relative] = entry.is_directory() ? "<folder>" : GetBytes(entry.path().string());
        }
        return entries;
    }

private:
    std::string path_;
};

}  // namespace fakes
