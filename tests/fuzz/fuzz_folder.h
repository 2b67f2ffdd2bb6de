#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "quilvane/data_folder.h"
#include "temp_folder.h"

// One scratch classroom per fuzzing process: the readers under test read real files, so
// each input is written where the program would find it.
namespace fuzz {

class FuzzFolder {
public:
    static FuzzFolder& Get() {
        static FuzzFolder folder;
        return folder;
    }
    const std::string& work() const { return folder_.path(); }
    const fakes::TempFolder& folder() const { return folder_; }
    std::string Data(const std::string& relative) const { return work() + "/data/" + relative; }
    // The same file as the programs reach it, below the data folder.
    quilvane::DataPath At(const std::string& relative) const {
        return quilvane::DataFolder(work() + "/data").At(relative);
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(Data(relative), std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    FuzzFolder() {
        for (const char* sub : {"log", "bbs", "mail_box", "mail_log", "mail_photo", "tmp_photo", "spam_Mail",
                                "admin/data", "prof", "prof_edit", "prof_counter"})
            folder_.MakeFolder(std::string("data/") + sub);
    }
    fakes::TempFolder folder_;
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
