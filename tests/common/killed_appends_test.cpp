#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "quilvane/text_file.h"
#include "temp_folder.h"

namespace {

// A record that shows whether it arrived whole: writer, number, payload length, the payload
// (one repeated letter) and an end mark.
std::string Record(int writer, int number, std::size_t length) {
    // Appended piece by piece: GCC 12 at -O3 falsely reports -Wrestrict on "literal" + std::string&&.
    std::string record = "W";
    for (const std::string& field : {std::to_string(writer), std::to_string(number), std::to_string(length),
                                     std::string(length, static_cast<char>('a' + writer % 26))}) {
        record += field;
        record += "#c#";
    }
    record += "end";
    return record;
}

bool IsWholeRecord(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find("#c#", start);
        if (at == std::string::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, at - start));
        start = at + 3;
    }
    if (fields.size() != 5 || fields[0].size() < 2 || fields[0][0] != 'W' || fields[4] != "end") return false;
    const int writer = std::stoi(fields[0].substr(1));
    const std::size_t length = std::stoul(fields[2]);
    return fields[3] == std::string(length, static_cast<char>('a' + writer % 26));
}

bool EndsWithLineEnd(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return true;
    in.seekg(-1, std::ios::end);
    return in.get() == '\n';
}

// Writers append records of up to 2 MB, so that a kill often lands inside a write; each round
// ends with every writer killed at a random moment.
TEST(KilledAppends, NoRecordIsEverGluedToAnother) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("log_PC01.dat");
    fakes::TempFolder::PutBytes(file, "\r\n");
    std::mt19937 random(12);
    constexpr int kRounds = 25;
    constexpr int kWriters = 3;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<pid_t> writers;
        for (int w = 0; w < kWriters; ++w) {
            const unsigned seed = random();
            const pid_t pid = fork();
            if (pid == 0) {
                std::mt19937 own(seed);
                const int writer = round * kWriters + w;
                for (int n = 0;; ++n) {
                    try {
                        // Small and large by turns: some land whole, many are cut by the kill.
                        const std::size_t length = n % 2 ? 1 + own() % 1000 : 1 + own() % (2 << 20);
                        quilvane::AppendLine(file, Record(writer, n, length));
                    } catch (...) {
                        // the file was held too long by a dying writer: try again
                    }
                }
            }
            writers.push_back(pid);
        }
        // However busy the machine, the writers are at work before they are killed.
        const std::size_t before = std::filesystem::file_size(file.Full());
        for (int wait = 0; wait < 2000 && std::filesystem::file_size(file.Full()) == before; ++wait) usleep(1000);
        // Most rounds kill in the middle of a write, when the file's last byte is no line end.
        const bool midWrite = random() % 4 != 0;
        if (midWrite) {
            for (int wait = 0; wait < 5000 && EndsWithLineEnd(file.Full()); ++wait) usleep(20);
        } else {
            usleep(random() % 30000);
        }
        for (pid_t pid : writers) kill(pid, SIGKILL);
        for (pid_t pid : writers) waitpid(pid, nullptr, 0);
    }
    // The last kill may have left a torn tail; the next append cuts it.
    quilvane::AppendLine(file, Record(0, -1, 1));

    const std::string bytes = fakes::TempFolder::GetBytes(file);
    ASSERT_EQ(bytes.substr(0, 2), "\r\n");
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::size_t records = 0;
    std::size_t start = 2;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = bytes.substr(start, end - start);
        ASSERT_TRUE(IsWholeRecord(line)) << "record " << records << " is torn or glued: " << line.substr(0, 60)
                                         << "... (" << line.size() << " bytes)";
        ++records;
        start = end + 2;
    }
    EXPECT_GT(records, 1u);
}

}  // namespace
