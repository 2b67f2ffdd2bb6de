#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// One scratch classroom per fuzzing process: the readers under test read real files, so
// each input is written where the program would find it.
namespace fuzz {

class FuzzFolder {
public:
    static FuzzFolder& Get() {
        static FuzzFolder folder;
        return folder;
    }
    const std::string& work() const { return work_; }
    std::string Data(const std::string& relative) const { return work_ + "/data/" + relative; }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(Data(relative), std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    FuzzFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quilvane-fuzz-XXXXXX").string();
        work_ = ::mkdtemp(pattern.data());
        for (const char* sub : {"log", "bbs", "mail_box", "mail_log", "mail_photo", "tmp_photo", "spam_Mail",
                                "admin/data", "prof", "prof_edit", "prof_counter"})
            std::filesystem::create_directories(Data(sub));
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(work_, ignored);
    }
    std::string work_;
};

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The rows a list report shows for this many records: a page of them, then one closing row.
inline std::size_t PageRows(std::size_t records) { return records <= 10001 ? records : 10001 + 1; }

inline std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace fuzz
