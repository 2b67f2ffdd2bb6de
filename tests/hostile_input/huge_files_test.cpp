// A huge file (sparse, no disk used) and a file holding one line longer than any record, each
// planted as a file a reader of either program reads: every request comes back under the
// watchdog's memory and time, a file past its kind's bound is refused with a message naming it
// and the bound, and a huge line is no record while the records around it are still read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "fake_clock.h"
#include "hostile_classroom.h"
#include "quilvane/errors.h"
#include "quilvane/file_bounds.h"
#include "quilvane/mail_record.h"
#include "quilvane/page_markers.h"
#include "quilvane/page_writer.h"
#include "temp_folder.h"
#include "watchdog.h"

namespace {

namespace fs = std::filesystem;
using quilvane::FileKind;

constexpr const char* kBoardPost = "PC02#c#10.0.0.2#c#2026/12/17 8:00:00#c#なまえ#c#のこる";
constexpr const char* kMail = "PC02#c#10.0.0.2#c#2026/12/17 8:00:00#c#PC01#c#のこる#c#本文";
constexpr const char* kActivity = "PC01,10.0.0.1,2026/12/17 8:00:00,姓名占い,のこる";

// Where a record file's huge line goes, between its sound records.
constexpr char kHugeLine = '\x01';

// Two copies of a record, the huge line between them.
std::string Around(const char* record) {
    return "\r\n" + std::string(record) + "\r\n" + kHugeLine + "\r\n" + record + "\r\n";
}

// A profile record; its first answer (the fifth line) is the huge line unless given.
std::string ProfileRecord(const std::string& answer = std::string(1, kHugeLine)) {
    std::string record = "PC05\r\nprof/illustration/illustration00.jpg\r\npw\r\nのこる\r\n" + answer + "\r\n";
    for (int line = 6; line <= 33; ++line) record += "\r\n";
    return record;
}

// One classroom on one data folder: the handset PC01 and the console, both started.
struct Classroom : hostile::ClassroomBase {
    Classroom() {
        for (const char* sub : {"log", "bbs", "mail_box", "mail_log", "mail_photo", "spam_Mail", "fortune", "price",
                                "prof_html", "prof_edit", "prof_counter", "admin/data"})
            root.MakeFolder("work/data/" + std::string(sub));
        root.WriteText("work/data/bbs/bbs.html", hostile::MarkedTemplate("board"));
        root.WriteText("work/data/fortune/fortune12.html", hostile::MarkedTemplate("fortune"));
        root.WriteText("work/data/fortune/message.txt", hostile::FortuneMessages());
        root.WriteText("work/data/price/price.html", hostile::MarkedTemplate("price"));
        root.WriteText("work/data/prof/prof_list.html", hostile::MarkedTemplate("list"));
        root.WriteBytes("work/data/prof/illustration/illustration00.jpg", "jpg");
        for (const char* page :
             {"admin2.html", "admin6.html", "admin7.html", "admin8.html", "admin82.html", "admin83.html"})
            root.WriteText("work/data/admin/data/" + std::string(page),
                           "<table>\r\n<!--quilvaneLAN-->\r\n</table>\r\n");
        root.WriteText("work/data/admin/data/spam_Mail.txt", "当選#c#のこる#c#おめでとう\r\n");
        root.WriteText("work/data/spam_Mail/spam_Mail.txt", "のこる#c#おめでとう\r\n");
        root.WriteText("work/data/bbs/bbsData.dat", "\r\n");
        root.WriteText("work/data/mail_box/log_PC01.dat", "\r\n");
        // The profile whose record the rows below plant: its record, page and creation view file.
        root.WriteText("work/data/prof_edit/010000PC05.dat", ProfileRecord(""));
        root.WriteText("work/data/prof_html/010000PC05.html", "<html></html>\r\n");
        root.WriteText("work/data/prof_counter/010000PC05.dat", "\r\n");
        StartBoth();
    }

    std::string Inbox() {
        std::string subjects;
        for (int i = 0; i < pc01.program.Mail().Inbox().Count(); ++i)
            subjects += pc01.program.Mail().Inbox().Row(i).subject + "\n";
        return subjects;
    }
    // A handset started now on the folder; what its start-up reports is thrown as an IoError.
    std::string StartAnother() {
        fakes::ProgramHandset pc02{root / "work", "PC02", "10.0.0.2", clock};
        pc02.program.Start();
        if (!pc02.errors.shown.empty()) throw quilvane::IoError(pc02.errors.shown.front());
        return "";
    }
};

// A reader, the file it reads (below the data folder), what that file holds when it is sound,
// the request that reads it and what the request shows of the sound records.
struct Reader {
    const char* label;
    const char* file;
    FileKind kind;
    std::string records;  // what the file holds, UTF-8; a record file holds kHugeLine where its huge line goes
    std::function<std::string(Classroom&)> request;
    const char* shown;  // what the request's outcome holds of the sound records ("": nothing to see)
    bool listed = false;  // a list or report over listed files: it goes on past the file and says so
};

void PrintTo(const Reader& r, std::ostream* out) { *out << r.label; }

std::vector<Reader> Readers() {
    const auto open = [](const char* page, std::vector<std::string> fields = {}) {
        return [page, fields](Classroom& room) {
            room.pc01.Fill(fields);
            room.pc01.Open(page);
            return room.Shown();
        };
    };
    const auto report = [](const char* page, std::vector<std::string> fields = {}) {
        return [page, fields](Classroom& room) {
            room.teacher.browser.formFields = fields;
            return room.teacher.Report(page);
        };
    };
    const auto poll = [](Classroom& room) {
        room.pc01.program.MailPollTick();
        return room.Inbox();
    };
    const auto spam = [](Classroom& room) {
        room.pc01.SendMail(std::string(quilvane::kSpamAddress), "s", "b");
        return quilvane::FromCp932(room.root.ReadBytes("work/data/mail_box/log_PC01.dat"));
    };
    const auto start = [](Classroom& room) { return room.StartAnother(); };
    return {
        {"BoardPage", "bbs/bbsData.dat", FileKind::Records, Around(kBoardPost), open("bbs/bbs.html"), "のこる"},
        {"BoardTemplate", "bbs/bbs.html", FileKind::Text, hostile::MarkedTemplate("board"), open("bbs/bbs.html"), ""},
        {"MailPoll", "mail_box/log_PC01.dat", FileKind::Records, Around(kMail), poll, "のこる"},
        {"FeeStatement", "log/log_PC01.dat", FileKind::Records, Around(kActivity), open("price/price.html"),
         "姓名占い("},
        {"FortuneTexts", "fortune/message.txt", FileKind::Text, hostile::FortuneMessages(),
         open("fortune/fortune12.html", {"なまえ"}), ""},
        {"ProfileList", "prof_edit/010000PC05.dat", FileKind::Records, ProfileRecord(), open("prof/prof_list.html"),
         "のこる", true},
        {"HandsetSpamList", "spam_Mail/spam_Mail.txt", FileKind::Text, "のこる#c#おめでとう\r\n", spam, ""},
        {"QuestionFile", "prof/prof_quest.txt", FileKind::Text, "質問0\r\n", start, ""},
        {"LessonAbout", "kyouzai/contents/option1-0.html", FileKind::Text, "<html>quilvaneAboutText</html>\r\n", start,
         ""},
        {"ActivityReport", "log/log_PC01.dat", FileKind::Records, Around(kActivity), report("admin2.html"), "姓名占い",
         true},
        {"BoardReport", "bbs/bbsData.dat", FileKind::Records, Around(kBoardPost), report("admin6.html"), "のこる",
         true},
        {"MailReport", "mail_log/log_PC01.dat", FileKind::Records, Around(kMail), report("admin8.html"), "のこる",
         true},
        {"PhotoReport", "mail_log/log_PC01.dat", FileKind::Records, Around(kMail), report("admin83.html"), "", true},
        {"ProfileReport", "prof_edit/010000PC05.dat", FileKind::Records, ProfileRecord(), report("admin7.html"),
         "のこる", true},
        {"ProfileReportQuestions", "prof/prof_quest.txt", FileKind::Text, "質問0\r\n", report("admin7.html"), ""},
        {"ConsoleSpamList", "admin/data/spam_Mail.txt", FileKind::Text, "当選#c#のこる#c#おめでとう\r\n",
         report("admin82.html", {"1"}), "のこる"},
        {"ReportTemplate", "admin/data/admin2.html", FileKind::Text, "<table>\r\n<!--quilvaneLAN-->\r\n</table>\r\n",
         report("admin2.html"), ""},
    };
}

class HugeFile : public ::testing::TestWithParam<Reader> {
protected:
    // The request under the watchdog: its outcome, or the message it failed with.
    std::string Run(std::string& failure) {
        const fakes::Watchdog watchdog(GetParam().label);
        try {
            return GetParam().request(room);
        } catch (const quilvane::IoError& e) {
            failure = e.what();
        }
        return "";
    }
    // The file's content with `line` as its huge line (after it, for a file of text).
    static std::string WithHugeLine(const std::string& line) {
        std::string content = GetParam().records;
        const std::size_t at = content.find(kHugeLine);
        if (at == std::string::npos) return line.empty() ? content : content + line + "\r\n";
        return content.replace(at, 1, line);
    }
    void ExpectRefused(const std::string& failure) const {
        EXPECT_NE(failure.find(room.Data(GetParam().file)), std::string::npos) << failure;
        const std::string bound = std::to_string(quilvane::BoundOf(GetParam().kind).bytes / quilvane::kMiB) + " MB";
        EXPECT_NE(failure.find(bound), std::string::npos) << failure;
    }

    Classroom room;
};

// The sound records first, then a hole to 2 GB: the file holds no byte of disk.
TEST_P(HugeFile, PastItsBoundIsRefusedByName) {
    const Reader& reader = GetParam();
    room.root.WriteText("work/data/" + std::string(reader.file), WithHugeLine(""));
    ASSERT_EQ(::truncate(room.Data(reader.file).c_str(), 2ll << 30), 0);
    std::string failure;
    const std::string outcome = Run(failure);
    if (reader.listed) {
        EXPECT_EQ(failure, "");
        EXPECT_NE(outcome.find("1 file could not be read: too large"), std::string::npos) << outcome.substr(0, 2000);
        return;
    }
    ExpectRefused(failure);
}

// A line just past the longest a record may be, between sound records.
TEST_P(HugeFile, ALineLongerThanAnyRecordIsNoRecord) {
    const Reader& reader = GetParam();
    room.root.WriteText("work/data/" + std::string(reader.file),
                        WithHugeLine(std::string(quilvane::kLongestLine + 1, 'x')));
    std::string failure;
    const std::string outcome = Run(failure);
    if (quilvane::BoundOf(reader.kind).bytes <= quilvane::kLongestLine) {
        // Such a file is past its bound already.
        ExpectRefused(failure);
        return;
    }
    EXPECT_EQ(failure, "");
    EXPECT_NE(outcome.find(reader.shown), std::string::npos) << outcome.substr(0, 2000);
    EXPECT_EQ(outcome.find("xxxxxxxx"), std::string::npos);
    EXPECT_LT(outcome.size(), 64u << 10);
}

INSTANTIATE_TEST_SUITE_P(Planted, HugeFile, ::testing::ValuesIn(Readers()),
                         [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.label); });

// A template at its bound made of nothing but one marker, each filled with the same content:
// the page is filled in one pass, or refused by the page bound when it would be larger than any
// page, under the watchdog's time and memory.
TEST(MarkerTemplate, IsFilledInOnePassOrRefusedPastThePageBound) {
    const auto markers = [](const char* marker) {
        const std::string line = std::string(marker) + "\r\n";
        std::string all;
        while (all.size() + line.size() <= quilvane::BoundOf(FileKind::Text).bytes) all += line;
        return all;
    };
    const auto tenTimes = [](const char* record) {
        std::string all = "\r\n";
        for (int i = 0; i < 10; ++i) all += std::string(record) + "\r\n";
        return all;
    };
    const struct {
        const char* label;
        const char* file;
        const char* marker;
        std::function<std::string(Classroom&)> request;
        const char* shown;  // what fills each marker; nullptr when the page is refused
    } cases[] = {
        {"board of names", "bbs/bbs.html", quilvane::kNameMarker,
         [](Classroom& room) {
             room.pc01.Open("bbs/bbs.html");
             return room.Shown();
         },
         "10件あります"},
        {"board of posts", "bbs/bbs.html", quilvane::kContentMarker,
         [](Classroom& room) {
             room.pc01.Open("bbs/bbs.html");
             return room.Shown();
         },
         nullptr},
        {"report of activities", "admin/data/admin2.html", quilvane::kContentMarker,
         [](Classroom& room) { return room.teacher.Report("admin2.html"); }, nullptr},
    };
    for (const auto& c : cases) {
        Classroom room;
        room.root.WriteText("work/data/bbs/bbsData.dat", tenTimes(kBoardPost));
        room.root.WriteText("work/data/log/log_PC01.dat", tenTimes(kActivity));
        room.root.WriteText("work/data/" + std::string(c.file), markers(c.marker));
        std::string page, failure;
        try {
            const fakes::Watchdog watchdog(c.label);
            page = c.request(room);
        } catch (const quilvane::PageTooLarge& e) {
            failure = e.what();
        }
        if (c.shown == nullptr) {
            EXPECT_NE(failure.find(room.Data(c.file)), std::string::npos) << c.label << ": " << failure;
            const std::string bound = std::to_string(quilvane::kLargestFilledPage / quilvane::kMiB) + " MB";
            EXPECT_NE(failure.find(bound), std::string::npos) << failure;
            continue;
        }
        EXPECT_EQ(failure, "") << c.label;
        const std::string content = c.shown;
        std::size_t filled = 0;
        for (std::size_t at = page.find(content); at != std::string::npos; at = page.find(content, at + 1)) ++filled;
        EXPECT_EQ(filled, markers(c.marker).size() / (std::string(c.marker).size() + 2)) << c.label;
        EXPECT_EQ(page.size(), filled * content.size() + 2) << c.label;  // and the page's line break
    }
}

// Many files planted where a list or report finds its files, each within the record files'
// bound and full of lines just within the longest line: the request reads no more than its
// bound of them, its page holds no more than its bound, and it says where it stopped.
struct PlantedMany {
    const char* label;
    const char* folder;  // below the data folder
    const char* name;    // each file's name, "%d" its number
    int files;
    std::function<std::string(Classroom&)> request;
};

void PrintTo(const PlantedMany& p, std::ostream* out) { *out << p.label; }

// Seven lines of almost the longest line a record may be, each a record of every kind up front
// and a hole after it: 28 MB, a few kB of disk.
void PlantSparseRecords(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0) << path;
    const std::string record = "PC09#c#ip,t,a,b#c#x#c#y#c#z#c#";
    const off_t line = static_cast<off_t>(quilvane::kLongestLine) - 16;
    for (off_t at = 0; at < 7 * line; at += line) {
        ASSERT_EQ(::pwrite(fd, record.data(), record.size(), at), static_cast<ssize_t>(record.size()));
        ASSERT_EQ(::pwrite(fd, "\r\n", 2, at + line - 2), 2);
    }
    ::close(fd);
}

class ManyPlantedFiles : public ::testing::TestWithParam<PlantedMany> {
protected:
    Classroom room;
};

TEST_P(ManyPlantedFiles, TheRequestAndItsPageStayWithinTheirBounds) {
    const PlantedMany& planted = GetParam();
    for (int i = 0; i < planted.files; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, planted.name, 10 + i);
        PlantSparseRecords(room.Data(std::string(planted.folder) + "/" + name));
        // Each planted profile record has its page, so the lists find it.
        if (std::string(planted.folder) == "prof_edit")
            room.root.WriteText("work/data/prof_html/" + fs::path(name).replace_extension(".html").string(), "<html>");
    }
    std::string outcome;
    {
        const fakes::Watchdog watchdog(planted.label);
        ASSERT_NO_THROW(outcome = planted.request(room));
    }
    EXPECT_LT(outcome.size(), quilvane::kLargestPage + (1u << 20));
    EXPECT_NE(outcome.find("stopped at"), std::string::npos) << outcome.substr(0, 2000);
}

std::vector<PlantedMany> Plantings() {
    const auto report = [](const char* page) { return [page](Classroom& room) { return room.teacher.Report(page); }; };
    const auto open = [](const char* page) {
        return [page](Classroom& room) {
            room.pc01.Open(page);
            if (!room.pc01.errors.shown.empty()) throw quilvane::IoError(room.pc01.errors.shown.front());
            return room.Shown();
        };
    };
    return {
        {"ActivityReport", "log", "log_PC%d.dat", 20, report("admin2.html")},
        {"MailReport", "mail_log", "log_PC%d.dat", 20, report("admin8.html")},
        {"PhotoReport", "mail_log", "log_PC%d.dat", 20, report("admin83.html")},
        {"ProfileReport", "prof_edit", "0100%02dPC09.dat", 50, report("admin7.html")},
        {"ProfileList", "prof_edit", "0100%02dPC09.dat", 50, open("prof/prof_list.html")},
    };
}

INSTANTIATE_TEST_SUITE_P(Planted, ManyPlantedFiles, ::testing::ValuesIn(Plantings()),
                         [](const ::testing::TestParamInfo<PlantedMany>& info) {
                             return std::string(info.param.label);
                         });

// A planted mailbox no sender writes: past its bound (a hole to 2 GB after a mail), or ending in
// a line longer than any (a hole to 20 MB without a line break). The poll takes the mail within,
// removes the rest and says so once, even right after a poll that failed (and was told); the
// next poll finds an empty mailbox and says nothing, and mail reaches it again.
TEST(HugeMailbox, IsTakenUpToWhatNoSenderWritesAndEmptied) {
    for (const long long size : {2ll << 30, 20ll << 20}) {
        for (const bool afterAFailedPoll : {false, true}) {
            Classroom room;
            const std::string box = room.Data("mail_box/log_PC01.dat");
            if (afterAFailedPoll) {
                fs::remove(box);
                fs::create_directory(box);
                EXPECT_THROW(room.pc01.program.MailPollTick(), quilvane::IoError);
                fs::remove(box);
            }
            room.root.WriteText("work/data/mail_box/log_PC01.dat", "\r\n" + std::string(kMail) + "\r\n");
            ASSERT_EQ(::truncate(box.c_str(), size), 0);
            try {
                const fakes::Watchdog watchdog("poll");
                room.pc01.program.MailPollTick();
                ADD_FAILURE() << size << (afterAFailedPoll ? " after a failed poll" : "") << ": removed silently";
            } catch (const quilvane::IoError& e) {
                EXPECT_NE(std::string(e.what()).find(box), std::string::npos) << e.what();
            }
            EXPECT_EQ(room.Inbox(), "のこる\n");
            EXPECT_EQ(room.root.ReadBytes("work/data/mail_box/log_PC01.dat"), "\r\n");
            room.pc01.program.MailPollTick();
            room.pc01.SendMail("PC01", "あとから", "本文");
            room.pc01.program.MailPollTick();
            EXPECT_EQ(room.Inbox(), "のこる\nあとから\n");
        }
    }
}

// A planted file whose last line has no line break and would be longer than any record: past
// the bound (a hole to 64 GB) or under it (a hole to 20 MB). Every writer that appends to it
// comes back at once (it looks back no further than one line's bound), names the file and
// leaves it as it was; the broadcast and the spam still serve the rest of the class.
struct Appender {
    const char* label;
    const char* file;
    void (*prepare)(Classroom&);  // before the file is planted; may be null
    void (*run)(Classroom&);
    bool servesTheRest;  // the own mailbox still gets the mail
};

void PrintTo(const Appender& a, std::ostream* out) { *out << a.label; }

const Appender kAppenders[] = {
    {"Broadcast", "mail_box/log_PC02.dat", nullptr,
     [](Classroom& room) { room.pc01.SendMail("All", "のこる", "本文"); }, true},
    {"Spam", "mail_box/log_PC02.dat", nullptr,
     [](Classroom& room) {
         room.teacher.browser.formFields = {"1"};
         room.teacher.Report("admin82.html");
     },
     true},
    {"DirectMail", "mail_box/log_PC02.dat", nullptr,
     [](Classroom& room) { room.pc01.SendMail("PC02", "のこる", "本文"); }, false},
    {"BoardPost", "bbs/bbsData.dat", [](Classroom& room) { room.pc01.Open("bbs/bbs.html"); },
     [](Classroom& room) {
         room.pc01.Fill({"なまえ", "のこる"});
         room.pc01.Open("bbs/bbs.html");
     },
     false},
    {"ActivityLog", "log/log_PC01.dat", nullptr,
     [](Classroom& room) {
         room.pc01.Fill({"のこる"});
         room.pc01.Open("fortune/fortune12.html");
     },
     false},
};

class TornTail : public ::testing::TestWithParam<std::tuple<long long, Appender>> {};

TEST_P(TornTail, IsRefusedAtOnceByNameAndLeftAsItWas) {
    const auto& [size, appender] = GetParam();
    Classroom room;
    if (appender.prepare) appender.prepare(room);
    const std::string file = room.Data(appender.file);
    room.root.WriteText("work/data/" + std::string(appender.file), "\r\n" + std::string(kMail) + "\r\n" + "torn");
    ASSERT_EQ(::truncate(file.c_str(), size), 0);
    try {
        const fakes::Watchdog watchdog(appender.label);
        appender.run(room);
        ADD_FAILURE() << "appended to it without a word";
    } catch (const quilvane::IoError& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_EQ(static_cast<long long>(fs::file_size(file)), size);
    const std::string own = quilvane::FromCp932(room.root.ReadBytes("work/data/mail_box/log_PC01.dat"));
    EXPECT_EQ(own.find("のこる") != std::string::npos, appender.servesTheRest) << own;
}

INSTANTIATE_TEST_SUITE_P(Planted, TornTail,
                         ::testing::Combine(::testing::Values(64ll << 30, 20ll << 20),
                                            ::testing::ValuesIn(kAppenders)),
                         [](const ::testing::TestParamInfo<std::tuple<long long, Appender>>& info) {
                             return std::string(std::get<0>(info.param) > (1ll << 30) ? "PastTheBound_"
                                                                                      : "UnderTheBound_") +
                                    std::get<1>(info.param).label;
                         });

// A mailbox that cannot be read (a folder in its place) fails every poll: the pupil is told
// once, and again only after a poll has succeeded in between.
TEST(FailingPoll, IsReportedOnceUntilAPollSucceeds) {
    Classroom room;
    const std::string box = room.Data("mail_box/log_PC01.dat");
    fs::remove(box);
    fs::create_directory(box);
    EXPECT_THROW(room.pc01.program.MailPollTick(), quilvane::IoError);
    EXPECT_NO_THROW(room.pc01.program.MailPollTick());
    EXPECT_NO_THROW(room.pc01.program.MailPollTick());
    fs::remove(box);
    EXPECT_NO_THROW(room.pc01.program.MailPollTick());
    fs::remove(box);
    fs::create_directory(box);
    EXPECT_THROW(room.pc01.program.MailPollTick(), quilvane::IoError);
}

}  // namespace
