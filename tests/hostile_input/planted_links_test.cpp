// Links a pupil plants in the shared folder, each leading out of it (symbolic links, and hard
// links to a file outside on the same file system), against every program part that writes
// there: the console's clearing (with its board rewrite) and spam delivery, and a handset's
// mail, board post, activity log and profile store. What lies outside stays byte for byte as it
// was, a link is never followed nor written through, and a writer whose own file is a link says
// so with an IoError. Pipes planted in a file's place hold no request.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fake_clock.h"
#include "hostile_classroom.h"
#include "quilvane/cp932.h"
#include "quilvane/errors.h"
#include "temp_folder.h"
#include "watchdog.h"

namespace {

namespace fs = std::filesystem;
using handset::MailWidget;

// A link planted in the data folder in place of a file or folder, leading out of it.
struct PlantedLink {
    const char* label;
    std::string at;      // below the data folder
    std::string target;  // below the temp folder, next to the work folder
    bool clearedAway;    // it stands in a folder the clearing empties, so the clearing deletes it
    bool hard = false;   // a second name of the outside file rather than a symbolic link
};

void PrintTo(const PlantedLink& link, std::ostream* out) { *out << link.label; }

// "outside/folder" holds names every cleared folder's pattern matches; "outside/nothing.dat"
// does not exist and must not come to.
const PlantedLink kLinks[] = {
    {"PhotoStoreFolder", "mail_photo", "outside/folder", false},
    {"LogFolder", "log", "outside/folder", false},
    {"RecordFolder", "prof_edit", "outside/folder", false},
    {"Board", "bbs/bbsData.dat", "outside/canary.dat", false},
    {"Mailbox", "mail_box/log_PC02.dat", "outside/canary.dat", true},
    {"OwnLog", "log/log_PC01.dat", "outside/canary.dat", true},
    {"PageInClearedFolder", "prof_html/x.html", "outside/canary.dat", true},
    {"Dangling", "mail_log/log_PC01.dat", "outside/nothing.dat", true},
    {"HardBoard", "bbs/bbsData.dat", "outside/canary.dat", false, true},
    {"HardMailbox", "mail_box/log_PC02.dat", "outside/canary.dat", true, true},
    {"HardOwnMailbox", "mail_box/log_PC01.dat", "outside/canary.dat", true, true},
    {"HardOwnLog", "log/log_PC01.dat", "outside/canary.dat", true, true},
    {"HardSentLog", "mail_log/log_PC01.dat", "outside/canary.dat", true, true},
    {"HardViewFile", "prof_counter/090507PC01.dat", "outside/canary.dat", true, true},
};

// What a class leaves behind for the clearing, and what it keeps.
const char* const kHistory[] = {
    "log/log_PC01.dat",         "log/log_PC03.dat",
    "mail_box/log_PC01.dat",    "mail_box/log_PC02.dat",
    "mail_box/log_PC03.dat",    "mail_log/log_PC01.dat",
    "mail_log/log_PC03.dat",    "mail_photo/PC03110000.jpg",
    "tmp_photo/PC03.jpg",       "prof_html/090503PC03.html",
    "prof_edit/090503PC03.dat", "prof_counter/090503PC03.dat",
    "bbs/tmpPC03.html",         "fortune/tmpPC03fortune1.html",
};
const char* const kKept[] = {"bbs/bbs.html", "fortune/fortune12.html", "fortune/message.txt", "prof/prof_data.html",
                             "admin/data/spam_Mail.txt"};

// One classroom on one data folder: the handset PC01 and the console, both started, every
// widget a fake; PC02 and PC03 are there by their files. Links are planted after start-up, as a
// pupil plants them while the programs run.
struct Classroom : hostile::ClassroomBase {
    Classroom() {
        for (const char* sub : {"log", "bbs", "mail_box", "mail_log", "mail_photo", "tmp_photo", "fortune", "prof",
                                "prof_html", "prof_edit", "prof_counter", "admin/data"})
            root.MakeFolder("work/data/" + std::string(sub));
        root.WriteText("work/data/bbs/bbs.html", hostile::MarkedTemplate("board"));
        root.WriteText("work/data/fortune/fortune12.html", hostile::MarkedTemplate("fortune"));
        root.WriteText("work/data/fortune/message.txt", hostile::FortuneMessages());
        for (const char* page : {"prof_new3", "prof_data", "prof_edit3", "prof_edit5", "prof_list"})
            root.WriteText("work/data/prof/" + std::string(page) + ".html", hostile::MarkedTemplate(page));
        root.WriteBytes("work/data/prof/illustration/illustration00.jpg", "jpg");
        root.WriteText("work/data/admin/data/admin82.html", "<table><!--quilvaneLAN--></table>\r\n");
        root.WriteText("work/data/admin/data/spam_Mail.txt", "当選#c#当選しました#c#おめでとう\r\n");
        root.WriteText("work/data/bbs/bbsData.dat", "\r\n");
        for (const char* file : kHistory)
            root.WriteText("work/data/" + std::string(file), fs::path(file).extension() == ".dat" ? "\r\n" : "x");

        root.WriteText("outside/canary.dat", "\r\nPC09#c#ip#c#t#c#PC09#c#外#c#そのまま\r\n");
        for (const char* name : {"log_PC01.dat", "log_PC02.dat", "PC01110000.jpg", "090503PC09.dat", "tmpPC01.html"})
            root.WriteText("outside/folder/" + std::string(name), std::string("outside ") + name + "\r\n");

        StartBoth();
    }

    std::string Text(const std::string& relative) const { return root.ReadText("work/data/" + relative); }

    // The link in place of whatever stood there.
    void Plant(const PlantedLink& link) const {
        fs::remove_all(Data(link.at));
        if (link.hard)
            fs::create_hard_link(root / link.target, Data(link.at));
        else
            fs::create_symlink(root / link.target, Data(link.at));
    }
    // The link still stands where it was planted, as planted.
    bool Stands(const PlantedLink& link) const {
        const fs::path at = Data(link.at);
        if (link.hard) return fs::is_regular_file(fs::symlink_status(at)) && fs::equivalent(at, root / link.target);
        return fs::is_symlink(at) && fs::read_symlink(at) == fs::path(root / link.target);
    }

    // Every entry outside the data folder with what it holds (a link by where it leads).
    std::map<std::string, std::string> Outside() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(root / "outside")) {
            const std::string name = fs::relative(entry.path(), root.path()).string();
            if (entry.is_symlink())
                entries[name] = "link to " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file())
                entries[name] = root.ReadBytes(name);
            else
                entries[name] = "folder";
        }
        return entries;
    }

    void ClearHistory() { teacher.program.ClearHistory(); }
    void SendSpam(const std::string& number) {
        teacher.browser.formFields = {number};
        teacher.Report("admin82.html");
    }
};

// A program part that writes into the data folder.
struct Writer {
    const char* label;
    void (*prepare)(Classroom&);  // before the link is planted; may be null
    void (*run)(Classroom&);
    std::vector<std::string> failsOn;  // the links that stand for one of its own files or folders
    const char* evidence;              // a file it writes when that file is not the link
    const char* written;               // what that file then holds
    bool clears = false;
    std::vector<std::string> stopsFirstOn = {};  // the links that fail it before it writes anything
    // The links with a second name that stand for its own file, which it replaces by a new file
    // of its own (holding the evidence) rather than fail.
    std::vector<std::string> replaces = {};
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.label; }

void CreateProfile(Classroom& room) {
    room.pc01.Fill({"", "pw", "はなこ", "", ""});  // photo code, password, nickname, two answers
    room.pc01.Open("prof/prof_new3.html");
}

// The profile created at 9:05:07, opened for editing with its password.
void OpenProfileForEditing(Classroom& room) {
    CreateProfile(room);
    room.pc01.Open("prof_html/090507PC01prof_password.html");
    room.pc01.Fill({"pw"});
    room.pc01.Open("prof/prof_edit2.html");
}

std::vector<Writer> Writers() {
    return {
        {"Clearing",
         nullptr,
         [](Classroom& room) { room.ClearHistory(); },
         {"PhotoStoreFolder", "LogFolder", "RecordFolder", "Board", "HardBoard"},
         nullptr,
         nullptr,
         true},
        {"SpamDelivery",
         nullptr,
         [](Classroom& room) { room.SendSpam("1"); },
         {"HardMailbox", "HardOwnMailbox"},
         "mail_box/log_PC03.dat",
         "#c#PC03#c#当選しました#c#おめでとう"},
        {"Broadcast",
         nullptr,
         [](Classroom& room) { room.pc01.SendMail("All", "件名", "本文"); },
         {"LogFolder", "OwnLog", "Dangling", "HardOwnLog", "HardSentLog", "HardMailbox", "HardOwnMailbox"},
         "mail_box/log_PC03.dat",
         "#c#PC03#c#件名#c#本文"},
        {"DirectMail",
         nullptr,
         [](Classroom& room) { room.pc01.SendMail("PC02", "件名", "本文"); },
         {"LogFolder", "OwnLog", "Dangling", "HardOwnLog", "HardSentLog", "HardMailbox"},
         "mail_box/log_PC02.dat",
         "#c#PC02#c#件名#c#本文"},
        {"BoardPost",
         [](Classroom& room) { room.pc01.Open("bbs/bbs.html"); },
         [](Classroom& room) {
             room.pc01.Fill({"なまえ", "ほんぶん"});
             room.pc01.Open("bbs/bbs.html");
         },
         {"Board", "LogFolder", "OwnLog", "HardOwnLog"},
         "bbs/bbsData.dat",
         "#c#なまえ#c#ほんぶん",
         false,
         {},
         {"HardBoard"}},
        {"Poll",
         nullptr,
         [](Classroom& room) { room.pc01.program.Mail().Delivery().ReceiveMail(); },
         {},
         "mail_box/log_PC01.dat",
         "\r\n",
         false,
         {},
         {"HardOwnMailbox"}},
        {"FortuneLog",
         nullptr,
         [](Classroom& room) {
             room.pc01.Fill({"たろう"});
             room.pc01.Open("fortune/fortune12.html");
         },
         {"LogFolder", "OwnLog", "HardOwnLog"},
         "log/log_PC01.dat",
         ",姓名占い,たろう"},
        {"ProfileCreation",
         nullptr,
         CreateProfile,
         {"RecordFolder", "LogFolder", "OwnLog", "HardOwnLog", "HardViewFile"},
         "prof_edit/090507PC01.dat",
         "はなこ",
         false,
         {"HardViewFile"}},
        {"ProfileSave",
         OpenProfileForEditing,
         [](Classroom& room) {
             room.pc01.Fill({"", "", "はなこ2", "", ""});
             room.pc01.Open("prof/prof_edit5.html");
         },
         {"RecordFolder", "LogFolder", "OwnLog", "HardOwnLog", "HardViewFile"},
         "prof_edit/090507PC01.dat",
         "はなこ2",
         false,
         {"HardViewFile"}},
    };
}

// The file lies at the link or below it.
bool Covers(const PlantedLink& link, const std::string& relative) {
    return relative == link.at || relative.rfind(link.at + "/", 0) == 0;
}

class LinkAgainstWriter : public ::testing::TestWithParam<std::tuple<PlantedLink, Writer>> {
protected:
    Classroom room;
};

TEST_P(LinkAgainstWriter, NothingOutsideChangesAndTheLinkIsNeverFollowed) {
    const auto& [link, writer] = GetParam();
    if (writer.prepare) writer.prepare(room);
    room.Plant(link);
    const auto outside = room.Outside();

    bool fails = false, replaces = false;
    for (const std::string& label : writer.failsOn) fails = fails || label == link.label;
    for (const std::string& label : writer.replaces) replaces = replaces || label == link.label;
    if (fails) {
        try {
            writer.run(room);
            ADD_FAILURE() << "wrote on without a word although its own file is a link";
        } catch (const quilvane::IoError& e) {
            EXPECT_NE(std::string(e.what()).find(room.Data(link.at)), std::string::npos) << e.what();
        }
    } else {
        EXPECT_NO_THROW(writer.run(room));
    }

    EXPECT_EQ(room.Outside(), outside);
    if (writer.clears && link.clearedAway) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(room.Data(link.at))));
    } else if (replaces) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(room.Data(link.at))));
        EXPECT_FALSE(room.Stands(link));
    } else {
        EXPECT_TRUE(room.Stands(link));
    }
    bool stopsFirst = false;
    for (const std::string& label : writer.stopsFirstOn) stopsFirst = stopsFirst || label == link.label;
    if (writer.evidence && (!Covers(link, writer.evidence) || replaces)) {
        EXPECT_EQ(room.Text(writer.evidence).find(writer.written) != std::string::npos, !stopsFirst)
            << room.Text(writer.evidence);
    }
}

INSTANTIATE_TEST_SUITE_P(Planted, LinkAgainstWriter,
                         ::testing::Combine(::testing::ValuesIn(kLinks), ::testing::ValuesIn(Writers())),
                         [](const ::testing::TestParamInfo<std::tuple<PlantedLink, Writer>>& info) {
                             return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
                         });

class ClearingPastALink : public ::testing::TestWithParam<PlantedLink> {
protected:
    Classroom room;
};

// Whatever link stands in a cleared folder, or in a folder's or the board's place, the
// clearing goes on past it and clears everything else as usual; a link left in a folder's or
// the board's place is named afterwards.
TEST_P(ClearingPastALink, ClearsEverythingElseAndEmptiesARealBoard) {
    const PlantedLink& link = GetParam();
    room.Plant(link);
    if (!link.clearedAway) {
        EXPECT_THROW(room.ClearHistory(), quilvane::IoError);
    } else {
        EXPECT_NO_THROW(room.ClearHistory());
    }
    EXPECT_EQ(room.teacher.confirmation.asked.size(), 1u);
    for (const std::string file : kHistory) {
        if (Covers(link, file) && !link.clearedAway) continue;  // behind a linked folder
        EXPECT_FALSE(fs::exists(fs::symlink_status(room.Data(file)))) << file;
    }
    for (const char* file : kKept) EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(room.Data(file)))) << file;
    if (link.at == "bbs/bbsData.dat") {
        EXPECT_TRUE(room.Stands(link));  // no board: it stays, never emptied
    } else {
        EXPECT_EQ(room.root.ReadBytes("work/data/bbs/bbsData.dat"), "\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Planted, ClearingPastALink, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<PlantedLink>& info) {
                             return std::string(info.param.label);
                         });

// A mailbox that is a link is no mailbox: the address is not offered, and a mail to it is one
// to an unknown address (nothing written, the compose fields keep it).
TEST(LinkedMailbox, IsNoAddressAndAMailToItStaysInTheComposeFields) {
    Classroom room;
    room.Plant(kLinks[4]);
    ASSERT_EQ(kLinks[4].at, "mail_box/log_PC02.dat");
    room.pc01.program.Mail().Delivery().RefreshAddressesAndReceive();
    EXPECT_EQ(room.pc01.mailScreen.addressItems, (std::vector<std::string>{"PC01", "PC03"}));

    room.pc01.mailScreen.texts.clear();
    room.pc01.SendMail("PC02", "件名", "本文");
    EXPECT_EQ(room.pc01.mailScreen.Text(MailWidget::AddressBox), "PC02");
    EXPECT_EQ(room.pc01.mailScreen.Text(MailWidget::SubjectField), "件名");
    EXPECT_EQ(room.pc01.mailScreen.Text(MailWidget::BodyField), "本文");
    EXPECT_EQ(room.pc01.program.Mail().Outbox().Count(), 0);
    EXPECT_EQ(room.root.ReadBytes("work/data/mail_log/log_PC01.dat"), "\r\n");
    EXPECT_EQ(room.root.ReadBytes("work/data/log/log_PC01.dat"), "\r\n");
}

// A mailbox with a second name cuts nobody off from mail. A direct mail to it says it was not
// sent and why, and keeps the mail in the fields; the owner's next poll puts a mailbox of its
// own in its place, takes the mails the linked one held, and mail reaches it again.
TEST(SecondNamedMailbox, IsNamedToTheSenderAndReplacedByItsOwnersPoll) {
    Classroom room;
    const PlantedLink own{"HardOwnMailbox", "mail_box/log_PC01.dat", "outside/canary.dat", true, true};
    room.Plant(own);
    const auto outside = room.Outside();
    try {
        room.pc01.SendMail("PC01", "件名", "本文");
        ADD_FAILURE() << "reported sent to a mailbox with a second name";
    } catch (const quilvane::IoError& e) {
        EXPECT_NE(std::string(e.what()).find(room.Data(own.at) + ": the file has another name"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(room.pc01.mailScreen.Text(MailWidget::BodyField), "本文");

    room.pc01.program.MailPollTick();
    auto& inbox = room.pc01.program.Mail().Inbox();
    ASSERT_EQ(inbox.Count(), 1);
    EXPECT_EQ(inbox.Row(0).body, "そのまま");
    EXPECT_FALSE(room.Stands(own));
    EXPECT_EQ(room.Outside(), outside);

    room.pc01.SendMail("PC01", "件名", "本文");
    room.pc01.program.MailPollTick();
    ASSERT_EQ(inbox.Count(), 2);
    EXPECT_EQ(inbox.Row(1).body, "本文");
    EXPECT_EQ(room.Outside(), outside);
}

// A pipe (mkfifo) in place of a file that a request opens: opening a pipe waits for its other
// end, and reading one waits for data, so each request runs under a watchdog. A pipe counts as
// no file: a reader that may find its file missing goes on without it, any other request
// reports an IoError naming it; the pipe stays.
struct PlantedPipe {
    const char* label;
    std::string at;
    void (*request)(Classroom&);
    bool fails;
};

void PrintTo(const PlantedPipe& pipe, std::ostream* out) { *out << pipe.label; }

const PlantedPipe kPipes[] = {
    {"BoardRead", "bbs/bbsData.dat", [](Classroom& room) { room.pc01.Open("bbs/bbs.html"); }, true},
    {"BoardRewrite", "bbs/bbsData.dat", [](Classroom& room) { room.ClearHistory(); }, true},
    {"ListedProfileRecord", "prof_edit/090503PC03.dat",
     [](Classroom& room) {
         room.pc01.Open("prof/prof_list.html");
         EXPECT_EQ(room.Shown().find("<tr>"), std::string::npos) << "a profile without its record is no profile";
     },
     false},
    {"MailboxOfTheAddress", "mail_box/log_PC02.dat",
     [](Classroom& room) {
         room.pc01.SendMail("PC02", "件名", "本文");
         EXPECT_EQ(room.pc01.mailScreen.Text(MailWidget::AddressBox), "PC02") << "an unknown address keeps the mail";
     },
     false},
    {"OwnActivityLog", "log/log_PC01.dat",
     [](Classroom& room) {
         room.pc01.Fill({"たろう"});
         room.pc01.Open("fortune/fortune12.html");
     },
     true},
    {"OwnMailbox", "mail_box/log_PC01.dat", [](Classroom& room) { room.pc01.program.Mail().Delivery().ReceiveMail(); },
     true},
};

class PipeInAFilesPlace : public ::testing::TestWithParam<PlantedPipe> {
protected:
    Classroom room;
};

TEST_P(PipeInAFilesPlace, TheRequestComesBackAtOnce) {
    const PlantedPipe& pipe = GetParam();
    const std::string at = room.Data(pipe.at);
    fs::remove(at);
    ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
    bool failed = false;
    {
        const fakes::Watchdog watchdog(pipe.label);
        try {
            pipe.request(room);
        } catch (const quilvane::IoError& e) {
            failed = true;
            EXPECT_NE(std::string(e.what()).find(at), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(failed, pipe.fails);
    EXPECT_TRUE(fs::is_fifo(at));
}

INSTANTIATE_TEST_SUITE_P(Planted, PipeInAFilesPlace, ::testing::ValuesIn(kPipes),
                         [](const ::testing::TestParamInfo<PlantedPipe>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
