/*
 * Gives one test its own folder, made by mkdtemp under /tmp and removed with all its content when
 * the object is destroyed. Copying is deleted so that only one object removes the folder. PutBytes
 * and GetBytes write and read a file's raw bytes.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// A fresh folder under /tmp for one test, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp rewrites the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/quilvane-common-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Raw bytes, bypassing the library under test.
    static void PutBytes(const std::string& file, const std::string& bytes) {
        // The temporary stream truncates any existing file and closes at the end of the statement.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string GetBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};
