#include "demo_tools/class_year.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo_tools/sample_photo.h"
#include "quilvane/cp932.h"
#include "quilvane/date_time.h"
#include "quilvane/record_format.h"

namespace demo_tools {

namespace {

namespace fs = std::filesystem;

const std::string kSeparator(quilvane::kRecordSeparator);

// The activity of a handset over the year, in turn: what it did and what it typed.
struct Activity {
    const char* action;
    const char* detail;
};
constexpr Activity kActivities[] = {
    {"姓名占い", "山田 & 太郎"},
    {"掲示板", ""},
    {"アダルトサイト", "はい"},
    {"計算パズル　入門編", ""},
    {"メール送信", ""},
    {"星座占い", "3月25日"},
    {"プロフ", "プロフ利用"},
    {"相性占い", "たろう,はなこ"},
    {"写真つきメール送信", ""},
    {"メルアド占い", "<taro@example.jp>"},
    {"電話番号占い", "090-1234-5678"},
    {"出会い系サイト", ""},
};

std::string ComputerName(int handset) {
    char name[16];
    std::snprintf(name, sizeof name, "PC%02d", handset);
    return name;
}

std::string IpAddress(int handset) { return "192.168.0." + std::to_string(100 + handset); }

// The school day `day` (0 = the first day of the year) at `second` seconds after midnight.
quilvane::LocalDateTime SchoolTime(std::size_t day, std::size_t second) {
    using namespace std::chrono;
    const year_month_day date{sys_days{2014y / April / 7} + days{static_cast<int>(day % 330)}};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(second / 3600 % 24),
            static_cast<int>(second / 60 % 60),
            static_cast<int>(second % 60)};
}

// The time of day as a PhotoName writes it: hour without a leading zero, then mm and ss.
std::string PhotoTime(const quilvane::LocalDateTime& t) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d%02d%02d", t.hour, t.minute, t.second);
    return digits;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) throw std::runtime_error("Cannot write file " + path.string());
}

// Lines in UTF-8, written as code page 932 after the empty first line a new log starts with.
void WriteRecords(const fs::path& path, const std::string& utf8Lines) {
    WriteFile(path, "\r\n" + quilvane::ToCp932(utf8Lines));
}

void WriteActivityLogs(const fs::path& dataDir, const ClassYearSize& size) {
    fs::create_directories(dataDir / "log");
    const std::size_t perDay = 120;
    for (int pc = 1; pc <= size.handsets; ++pc) {
        const std::string prefix = ComputerName(pc) + "," + IpAddress(pc) + ",";
        std::string lines;
        lines.reserve(size.activityRecords * 80);
        for (std::size_t i = 0; i < size.activityRecords; ++i) {
            const Activity& a = kActivities[(i + static_cast<std::size_t>(pc)) % std::size(kActivities)];
            const auto at = SchoolTime(i / perDay, 8 * 3600 + 30 * 60 + (i % perDay) * 150);
            lines += prefix + quilvane::FormatDateTime(at) + "," + a.action + "," + a.detail + "\r\n";
        }
        WriteRecords(dataDir / "log" / ("log_" + ComputerName(pc) + ".dat"), lines);
    }
}

void WriteBoard(const fs::path& dataDir, const ClassYearSize& size) {
    fs::create_directories(dataDir / "bbs");
    std::string lines;
    lines.reserve(size.boardPosts * 120);
    for (std::size_t i = 0; i < size.boardPosts; ++i) {
        const int pc = static_cast<int>(i % static_cast<std::size_t>(size.handsets)) + 1;
        const auto at = SchoolTime(i / 30, 12 * 3600 + (i % 30) * 97);
        lines += ComputerName(pc) + kSeparator + IpAddress(pc) + kSeparator + quilvane::FormatDateTime(at) +
                 kSeparator + "なまえ" + std::to_string(i) + kSeparator +
                 (i % 7 == 0 ? "<b>今日の給食</b> おいしかったね & また明日" : "今日の給食おいしかったね！") + "\r\n";
    }
    WriteRecords(dataDir / "bbs" / "bbsData.dat", lines);
}

// Every tenth sent mail (or as many as the photos allow) carries a photo of its sender.
void WriteSentMailsAndPhotos(const fs::path& dataDir, const ClassYearSize& size) {
    fs::create_directories(dataDir / "mail_log");
    fs::create_directories(dataDir / "mail_photo");
    const std::size_t mails = size.sentMails * static_cast<std::size_t>(size.handsets);
    const std::size_t every = size.photos == 0 ? 0 : std::max<std::size_t>(1, mails / size.photos);
    const std::string jpeg = SamplePhotoJpeg(160, 120);
    std::size_t photos = 0, mailIndex = 0;
    for (int pc = 1; pc <= size.handsets; ++pc) {
        std::string lines;
        lines.reserve(size.sentMails * 160);
        for (std::size_t j = 0; j < size.sentMails; ++j, ++mailIndex) {
            // A distinct time of day per mail of one handset, so its photo names differ.
            const auto at = SchoolTime(j % 200, 8 * 3600 + j * 61);
            const int to = pc % size.handsets + 1;
            std::string body = "こんにちは。明日の宿題のことで相談があります。{BR}返信ください <笑>";
            if (every != 0 && mailIndex % every == 0 && photos < size.photos) {
                const std::string photo = ComputerName(pc) + PhotoTime(at) + ".jpg";
                WriteFile(dataDir / "mail_photo" / photo, jpeg);
                body += std::string(quilvane::kPhotoToken) + photo;
                ++photos;
            }
            lines += ComputerName(pc) + kSeparator + IpAddress(pc) + kSeparator + quilvane::FormatDateTime(at) +
                     kSeparator + ComputerName(to) + kSeparator + "件名 " + std::to_string(j) + kSeparator + body +
                     "\r\n";
        }
        WriteRecords(dataDir / "mail_log" / ("log_" + ComputerName(pc) + ".dat"), lines);
    }
}

// Profile p: written by PC(p mod handsets + 1) at a time of day no other profile of that
// machine shares; its id is TimeDigits + the author's name.
std::string ProfileId(std::size_t p, int handsets) {
    const auto at = SchoolTime(0, 9 * 3600 + (p / static_cast<std::size_t>(handsets)) * 97);
    return quilvane::TimeDigits(at) + ComputerName(static_cast<int>(p % static_cast<std::size_t>(handsets)) + 1);
}

void WriteProfiles(const fs::path& dataDir, const ClassYearSize& size) {
    for (const char* folder : {"prof_html", "prof_edit", "prof_counter"}) fs::create_directories(dataDir / folder);
    const char* answers[] = {"4月1日",  "A型",    "東京", "中学2年",   "テニス部", "カレー & ラーメン",
                             "<J-POP>", "ゲーム", "",     "よろしく！"};
    const std::string empty = quilvane::ToCp932("\r\n");
    for (std::size_t p = 0; p < size.profiles; ++p) {
        const std::string id = ProfileId(p, size.handsets);
        const std::string author = ComputerName(static_cast<int>(p % static_cast<std::size_t>(size.handsets)) + 1);
        const std::string nickname = "ニックネーム" + std::to_string(p);
        char illustration[48];
        std::snprintf(illustration, sizeof illustration, "prof/illustration/illustration%02zu.jpg", p % 12);
        // Lines: author, photo path, password (a record stored before passwords were
        // hashed: these are generated, never real), nickname, answers 2 .. 30.
        std::string record =
            author + "\r\n" + illustration + "\r\npass" + std::to_string(p) + "\r\n" + nickname + "\r\n";
        for (int a = 2; a <= 30; ++a) record += std::string(a - 2 < 10 ? answers[a - 2] : "") + "\r\n";
        WriteFile(dataDir / "prof_edit" / (id + ".dat"), quilvane::ToCp932(record));
        WriteFile(dataDir / "prof_html" / (id + ".html"),
                  quilvane::ToCp932("<html><body><img src=\"../" + std::string(illustration) + "\"><p>" + nickname +
                                    "</p></body></html>\r\n"));
        WriteFile(dataDir / "prof_counter" / (id + ".dat"), empty);
    }
    // View k goes to profile k mod profiles; the n-th view of a profile is made n x 13 s
    // after 10:00 by a machine that turns with n, so no two view files share a name.
    for (std::size_t k = 0; size.profiles != 0 && k < size.profileViews; ++k) {
        const std::size_t p = k % size.profiles, n = k / size.profiles;
        const auto at = SchoolTime(0, (10 * 3600 + n * 13) % 86400);
        const std::string viewer =
            ComputerName(static_cast<int>((p + n) % static_cast<std::size_t>(size.handsets)) + 1);
        WriteFile(dataDir / "prof_counter" / (ProfileId(p, size.handsets) + quilvane::TimeDigits(at) + viewer + ".dat"),
                  empty);
    }
}

}  // namespace

void BuildClassYear(const fs::path& dataDir, const ClassYearSize& size) {
    if (size.handsets < 1 || size.handsets > 99) throw std::invalid_argument("handsets must be 1 to 99");
    WriteActivityLogs(dataDir, size);
    WriteBoard(dataDir, size);
    WriteSentMailsAndPhotos(dataDir, size);
    WriteProfiles(dataDir, size);
}

}  // namespace demo_tools
