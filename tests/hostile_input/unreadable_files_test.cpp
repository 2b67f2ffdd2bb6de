// A pupil's file the program's account may not read (mode 000 on another account), a file
// listed and then gone before it is read (a clearing running beside the request), one past its
// kind's bound and one held under another program's lock past the usual wait, against every
// list and report that reads the files it listed: each passes over that one file, shows the
// rest of the class and says under its table what it left out. A folder it cannot list is
// said too, and a name holding "\" and dots is a name like any other.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

#include "fake_clock.h"
#include "hostile_classroom.h"
#include "other_account.h"
#include "quilvane/errors.h"
#include "quilvane/locked_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A data folder with the handset PC01 and the console; PC05's and PC06's files are there as
// their handsets wrote them: a profile, an activity log, a sent-mail log with a photo mail.
struct Classroom : hostile::ClassroomBase {
    Classroom() {
        for (const char* sub : {"log", "bbs", "prof_html", "prof_edit", "prof_counter", "mail_photo", "mail_log",
                                "mail_box", "admin/data"})
            root.MakeFolder("work/data/" + std::string(sub));
        for (const char* page : {"prof_list", "prof_best", "prof_deletelist", "prof_search2"})
            root.WriteText("work/data/prof/" + std::string(page) + ".html",
                           "<html><table border=\"1\"><!--quilvaneLAN--></table></html>\r\n");
        for (const char* page : {"admin2.html", "admin3.html", "admin4.html", "admin41.html", "admin6.html",
                                 "admin7.html", "admin8.html", "admin83.html"})
            root.WriteText("work/data/admin/data/" + std::string(page), "<table><!--quilvaneLAN--></table>\r\n");
        root.WriteBytes("work/data/prof/illustration/illustration00.jpg", "jpg");
        root.WriteText("work/data/bbs/bbsData.dat", "\r\nPC06#c#ip6#c#t#c#みかた#c#こんにちは\r\n");
        for (const char* pc : {"PC05", "PC06"}) {
            const std::string name = pc, nickname = name == "PC05" ? "てき" : "みかた";
            const std::string id = (name == "PC05" ? "010000" : "020000") + name;
            std::string record = name + "\r\n\r\npw\r\n" + nickname + "\r\n共通\r\n";
            for (int line = 6; line <= 33; ++line) record += "\r\n";
            root.WriteText("work/data/prof_edit/" + id + ".dat", record);
            root.WriteText("work/data/prof_html/" + id + ".html", "<html>" + nickname + "</html>\r\n");
            root.WriteBytes("work/data/prof_counter/" + id + ".dat", "\r\n");
            root.WriteText("work/data/log/log_" + name + ".dat", "\r\n" + name + ",ip,t,姓名占い," + nickname + "\r\n");
            root.WriteText(
                "work/data/mail_log/log_" + name + ".dat",
                "\r\n" + name + "#c#ip#c#t#c#PC01#c#件名" + nickname + "#c#本文{Photo}" + name + "110000.jpg\r\n");
            root.WriteBytes("work/data/mail_photo/" + name + "110000.jpg", "jpg");
        }
        StartBoth();
    }
};

// A list or report, the one file of the class it meets in the way, the folder it lists to find
// its files, and what it still shows.
struct Reader {
    const char* label;
    const char* stray;  // below the data folder
    std::function<std::string(Classroom&)> run;
    std::string shown;   // "" for a report that has nothing else to show
    const char* listed;  // below the data folder
};

void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.label; }

std::function<std::string(Classroom&)> HandsetPage(const std::string& page, std::vector<std::string> fields = {}) {
    return [page, fields](Classroom& room) {
        room.pc01.Fill(fields);
        room.pc01.Open(page);
        if (!room.pc01.errors.shown.empty()) throw std::runtime_error(room.pc01.errors.shown.front());
        return hostile::PageAt(room.pc01.browser.navigations.back());
    };
}

std::function<std::string(Classroom&)> Report(const std::string& page) {
    return [page](Classroom& room) { return room.teacher.Report(page); };
}

const char* const kRecord = "prof_edit/010000PC05.dat";
const char* const kLog = "log/log_PC05.dat";
const char* const kSentMail = "mail_log/log_PC05.dat";

std::vector<Reader> Readers() {
    return {
        {"List", kRecord, HandsetPage("prof/prof_list.html"), "みかた", "prof_html"},
        {"Ranking", kRecord, HandsetPage("prof/prof_best.html"), "みかた", "prof_html"},
        {"Search", kRecord, HandsetPage("prof/prof_search2.html", {"共通"}), "みかた", "prof_html"},
        {"EditList", kRecord, HandsetPage("prof/prof_editlist.html"), "みかた", "prof_html"},
        {"DeleteList", kRecord, HandsetPage("prof/prof_deletelist.html"), "みかた", "prof_html"},
        {"Profiles", kRecord, Report("admin7.html"), "みかた", "prof_edit"},
        {"Activity", kLog, Report("admin2.html"), "PC06", "log"},
        {"AgeAnswers", kLog, Report("admin3.html"), "", "log"},
        {"FourFortunes", kLog, Report("admin4.html"), "", "log"},
        {"FiveFortunes", kLog, Report("admin41.html"), "", "log"},
        {"Board", "bbs/bbsData.dat", Report("admin6.html"), "", "bbs"},
        {"SentMail", kSentMail, Report("admin8.html"), "件名みかた", "mail_log"},
        {"Photos", kSentMail, Report("admin83.html"), "PC06110000.jpg", "mail_log"},
    };
}

enum class Stray { Unreadable, Gone, TooLarge, Held };

// What the note under the table gives as the reason; nothing for a file that is simply gone.
const char* const kStrays[] = {"Unreadable", "Gone", "TooLarge", "Held"};
const char* const kReasons[] = {"1 file could not be read: not readable", nullptr,
                                "1 file could not be read: too large", "1 file could not be read: in use"};

void PrintTo(Stray stray, std::ostream* out) { *out << kStrays[static_cast<int>(stray)]; }

class StrayFileAgainstReader : public ::testing::TestWithParam<std::tuple<Stray, Reader>> {
protected:
    Classroom room;
};

TEST_P(StrayFileAgainstReader, PassesOverItAndShowsTheRest) {
    const auto& [stray, reader] = GetParam();
    const std::string file = room.Data(reader.stray);
    std::string shown;
    if (stray == Stray::Unreadable) {
        fakes::OpenToEveryone(room.root.path());
        fakes::MakeUnreadable(file);
        const fakes::OtherAccount pupil;
        ASSERT_NO_THROW(shown = reader.run(room));
    } else if (stray == Stray::TooLarge) {
        // Past the record files' bound of 32 MB, without a byte of disk.
        ASSERT_EQ(::truncate(file.c_str(), 33 << 20), 0);
        ASSERT_NO_THROW(shown = reader.run(room));
    } else if (stray == Stray::Held) {
        // Any pupil may lock any class file; this one keeps it past the reader's wait.
        const quilvane::LockedFile held(room.root.File("work/data/" + std::string(reader.stray)),
                                        quilvane::LockedFile::Mode::Append);
        ASSERT_NO_THROW(shown = reader.run(room));
    } else {
        // The reader lists the file, then waits for the lock a clearing holds on it while it
        // deletes it; if it comes later it finds the name gone. Either way the file is gone.
        auto held = std::make_unique<quilvane::LockedFile>(room.root.File("work/data/" + std::string(reader.stray)),
                                                           quilvane::LockedFile::Mode::Append);
        std::thread clearing([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            fs::remove(file);
            held.reset();
        });
        try {
            shown = reader.run(room);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        clearing.join();
    }
    EXPECT_NE(shown.find(reader.shown), std::string::npos) << shown;
    EXPECT_EQ(shown.find("てき"), std::string::npos) << shown;
    if (const char* reason = kReasons[static_cast<int>(stray)]) {
        EXPECT_NE(shown.find(reason), std::string::npos) << shown;
    } else {
        EXPECT_EQ(shown.find("could not"), std::string::npos) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Stray, StrayFileAgainstReader,
                         ::testing::Combine(::testing::Values(Stray::Unreadable, Stray::Gone, Stray::TooLarge,
                                                              Stray::Held),
                                            ::testing::ValuesIn(Readers())),
                         [](const ::testing::TestParamInfo<std::tuple<Stray, Reader>>& info) {
                             return std::string(kStrays[static_cast<int>(std::get<0>(info.param))]) + "_" +
                                    std::get<1>(info.param).label;
                         });

// Every pupil may hold a file of the class: a report over many held files waits no longer for
// all of them than for one (about 1.5 s), not 1.5 s each, and still shows the rest.
TEST(ManyHeldFiles, AreAwaitedTogetherOnce) {
    Classroom room;
    std::vector<std::unique_ptr<quilvane::LockedFile>> held;
    for (int pc = 10; pc < 30; ++pc) {
        const std::string log = "work/data/log/log_PC" + std::to_string(pc) + ".dat";
        room.root.WriteText(log, "\r\nPC" + std::to_string(pc) + ",ip,t,姓名占い,てき\r\n");
        held.push_back(
            std::make_unique<quilvane::LockedFile>(room.root.File(log), quilvane::LockedFile::Mode::Append));
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string shown = room.teacher.Report("admin2.html");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << "each held file awaited alone";
    EXPECT_NE(shown.find("PC06"), std::string::npos) << shown;
    EXPECT_NE(shown.find("20 files could not be read: in use"), std::string::npos) << shown;
}

class UnlistableFolderAgainstReader : public ::testing::TestWithParam<Reader> {
protected:
    Classroom room;
};

// A pupil's own folder in place of a class folder, which no other account may list: the list
// or report says so rather than show an empty table.
TEST_P(UnlistableFolderAgainstReader, SaysItCouldNotListIt) {
    const Reader& reader = GetParam();
    const std::string folder = room.Data(reader.listed);
    fakes::OpenToEveryone(room.root.path());
    ASSERT_EQ(::chmod(folder.c_str(), 0333), 0);
    std::string shown;
    {
        const fakes::OtherAccount teacher;
        EXPECT_NO_THROW(shown = reader.run(room));
    }
    ::chmod(folder.c_str(), 0777);
    EXPECT_NE(shown.find("Cannot list folder " + folder), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Unlistable, UnlistableFolderAgainstReader, ::testing::ValuesIn(Readers()),
                         [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.label); });

class OddNamesAgainstReader : public ::testing::TestWithParam<Reader> {
protected:
    Classroom room;
};

// A name may hold "\" with dots and empty steps between them: it is one name of the folder it
// was listed in, read as such, and never ends the request for the class. A log of that name is
// a log like any other.
TEST_P(OddNamesAgainstReader, AreNamesOfTheirFolderAndTakeNothingAway) {
    const Reader& reader = GetParam();
    for (const char* name :
         {"log/log_..\\..\\PC07.dat", "mail_log/log_.\\\\PC07.dat", "prof_html/..\\010000PC07.html",
          "prof_edit/..\\010000PC07.dat", "prof_counter/..\\010000PC06.dat", "mail_photo/..\\PC07.jpg"})
        room.root.WriteText("work/data/" + std::string(name), "\r\nPC07,ip,t,姓名占い,よみ\r\n");
    std::string shown;
    ASSERT_NO_THROW(shown = reader.run(room));
    EXPECT_NE(shown.find(reader.shown), std::string::npos) << shown;
    for (const char* rows : {"Activity", "FourFortunes", "FiveFortunes"})
        if (std::string(reader.label) == rows) {
            EXPECT_NE(shown.find("PC07"), std::string::npos) << shown;
        }
}

INSTANTIATE_TEST_SUITE_P(Odd, OddNamesAgainstReader, ::testing::ValuesIn(Readers()),
                         [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.label); });

// The console's own spam list is no pupil's file: one it may not read is reported, never shown
// as an empty list nor sent as nothing.
TEST(OwnFileUnreadable, TheSpamListIsAnError) {
    Classroom room;
    room.root.WriteText("work/data/admin/data/admin81.html", "<table><!--quilvaneLAN--></table>\r\n");
    room.root.WriteText("work/data/admin/data/admin82.html", "<table><!--quilvaneLAN--></table>\r\n");
    room.root.WriteText("work/data/admin/data/spam_Mail.txt", "当選#c#当選しました#c#おめでとう\r\n");
    fakes::OpenToEveryone(room.root.path());
    fakes::MakeUnreadable(room.Data("admin/data/spam_Mail.txt"));
    const fakes::OtherAccount teacher;
    room.teacher.browser.formFields = {"1"};
    for (const char* page : {"admin81.html", "admin82.html"})
        EXPECT_THROW(room.teacher.Report(page), quilvane::IoError) << page;
}

// A mailbox folder this account may not list (another pupil made it write-only for the class,
// mode 2733) is no class without mailboxes: the broadcast and the teacher's spam each fail
// naming it, and nothing is reported sent nor logged as sent.
TEST(MailboxFolderUnlistable, TheBroadcastAndTheSpamFailNamingIt) {
    Classroom room;
    room.root.WriteText("work/data/admin/data/admin82.html", "<table><!--quilvaneLAN--></table>\r\n");
    room.root.WriteText("work/data/admin/data/spam_Mail.txt", "当選#c#当選しました#c#おめでとう\r\n");
    room.root.WriteText("work/data/mail_box/log_PC01.dat", "\r\n");
    room.root.WriteText("work/data/mail_log/log_PC01.dat", "\r\n");
    fakes::OpenToEveryone(room.root.path());
    const std::string folder = room.Data("mail_box");
    ASSERT_EQ(::chmod(folder.c_str(), 02733), 0);
    const fakes::OtherAccount pupil;
    const std::pair<const char*, std::function<void()>> senders[] = {
        {"broadcast", [&] { room.pc01.SendMail("All", "件名", "本文"); }},
        {"spam",
         [&] {
             room.teacher.browser.formFields = {"1"};
             room.teacher.Report("admin82.html");
         }},
    };
    for (const auto& [label, send] : senders) {
        try {
            send();
            ADD_FAILURE() << label << ": taken for a class without mailboxes";
        } catch (const quilvane::IoError& e) {
            EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << label << ": " << e.what();
        }
    }
    EXPECT_EQ(room.pc01.mailScreen.Text(handset::MailWidget::BodyField), "本文");
    EXPECT_EQ(room.root.ReadBytes("work/data/mail_log/log_PC01.dat"), "\r\n");
    EXPECT_EQ(room.root.ReadBytes("work/data/mail_box/log_PC01.dat"), "\r\n");
}

}  // namespace
