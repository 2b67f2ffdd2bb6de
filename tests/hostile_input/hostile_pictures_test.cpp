// Picture lines of a profile record and photo names that lead out of the data folder or to
// something that is no picture file (a device, a pipe, a folder, a file larger than any picture
// of this system), through every page and report that shows a picture: each request comes back at once, its page stays
// small and shows no picture but the system's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "hostile_classroom.h"
#include "quilvane/cp932.h"
#include "quilvane/paths.h"
#include "temp_folder.h"
#include "watchdog.h"

namespace {

namespace fs = std::filesystem;

// Every image source of a page, in page order.
std::vector<std::string> ImageSources(const std::string& page) {
    std::vector<std::string> sources;
    for (std::size_t at = page.find("<img"); at != std::string::npos; at = page.find("<img", at + 1)) {
        const std::size_t src = page.find("src=\"", at);
        if (src == std::string::npos) break;
        const std::size_t end = page.find('"', src + 5);
        sources.push_back(page.substr(src + 5, end - (src + 5)));
    }
    return sources;
}

// A picture line stored by a pupil, and the files it may lead to: "outside.jpg" lies both next
// to the data folder and next to its work folder, "pipe.jpg" is a pipe, "link.jpg" a link to
// one of them and "huge.jpg" a 64 GB sparse file.
struct PictureLine {
    const char* label;
    std::string line;
};

void PrintTo(const PictureLine& c, std::ostream* out) { *out << c.label; }

const PictureLine kPictureLines[] = {
    {"Climbing", "../../../../../../../../../../../../dev/zero"},
    {"Absolute", "/dev/zero"},
    {"BackslashesOut", "..\\..\\outside.jpg"},
    {"PipeInside", "prof/illustration/pipe.jpg"},
    {"FolderInside", "prof"},
    {"OneStepOut", "../outside.jpg"},
    {"LinkOut", "prof/illustration/link.jpg"},
    {"HugeInside", "prof/illustration/huge.jpg"},
};

// A data folder with one profile whose picture line is hostile (010000PC05) and one with a
// picture of its own (020000PC06), the handset PC01 and the console.
struct Classroom : hostile::ClassroomBase {
    Classroom() {
        for (const char* sub :
             {"log", "prof_html", "prof_edit", "prof_counter", "mail_photo", "mail_log", "admin/data"})
            root.MakeFolder("work/data/" + std::string(sub));
        for (const char* page : {"prof_list", "prof_best", "prof_deletelist"})
            root.WriteText("work/data/prof/" + std::string(page) + ".html", ListTemplate());
        root.WriteText("work/data/prof/prof_search2.html", "<p><!--quilvaneLAN2--></p>" + ListTemplate());
        for (const char* page : {"prof_new3", "prof_data", "prof_edit3", "prof_edit5"})
            root.WriteText("work/data/prof/" + std::string(page) + ".html",
                           "<html><img src=\"<!--quilvaneName-->\"><table border=\"1\"><!--quilvaneLAN--></table>"
                           "</html>\r\n");
        for (const char* page : {"admin7.html", "admin8.html", "admin83.html"})
            root.WriteText("work/data/admin/data/" + std::string(page), "<table><!--quilvaneLAN--></table>\r\n");
        for (const char* picture : {"illustration00.jpg", "illustration07.jpg"})
            root.WriteBytes("work/data/prof/illustration/" + std::string(picture), "jpg");
        root.WriteBytes("outside.jpg", "jpg");
        root.WriteBytes("work/outside.jpg", "jpg");
        fs::create_symlink(root / "outside.jpg", Data("prof/illustration/link.jpg"));
        if (::mkfifo(Data("prof/illustration/pipe.jpg").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        Huge("prof/illustration/huge.jpg");

        StartBoth();
    }

    // A 64 GB file that takes no disk.
    void Huge(const std::string& relative) const {
        root.WriteBytes("work/data/" + relative, "jpg");
        if (::truncate(Data(relative).c_str(), 64ll << 30) != 0) throw std::runtime_error("truncate failed");
    }

    static std::string ListTemplate() { return "<html><table border=\"1\"><!--quilvaneLAN--></table></html>\r\n"; }
    std::string Url(const std::string& relative) const { return quilvane::FileUrl(Data(relative)); }

    // A profile as a handset stores it: record (computer, picture, password, nickname, answer),
    // page and creation view file.
    void StoredProfile(const std::string& id, const std::string& computer, const std::string& picture,
                       const std::string& password, const std::string& nickname) const {
        std::string record = computer + "\r\n" + picture + "\r\n" + password + "\r\n" + nickname + "\r\n共通\r\n";
        for (int line = 6; line <= 33; ++line) record += "\r\n";
        root.WriteText("work/data/prof_edit/" + id + ".dat", record);
        root.WriteText("work/data/prof_html/" + id + ".html",
                       "<html><table border=\"1\"><tr><td>" + nickname + "</td></tr></table></html>\r\n");
        root.WriteBytes("work/data/prof_counter/" + id + ".dat", "\r\n");
    }

    // Runs one request of either program under the watchdog.
    static void Request(const std::string& what, const std::function<void()>& request) {
        const fakes::Watchdog watchdog(what);
        request();
    }
    void Open(const std::string& relative) {
        Request(relative, [&] { pc01.Open(relative); });
    }
    std::string Report(const std::string& page) {
        std::string shown;
        Request(page, [&] { shown = teacher.Report(page); });
        return shown;
    }
};

// The page shows exactly these pictures (in any order) and stays the size of its rows.
void ExpectPictures(const std::string& page, std::vector<std::string> expected, const std::string& where) {
    std::vector<std::string> shown = ImageSources(page);
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << where;
    EXPECT_LT(page.size(), 16u << 10) << where;
}

class HostilePictureLine : public ::testing::TestWithParam<PictureLine> {
protected:
    HostilePictureLine() {
        room.StoredProfile("010000PC05", "PC05", GetParam().line, "pw5", "てき");
        room.StoredProfile("020000PC06", "PC06", "prof/illustration/illustration07.jpg", "pw6", "みかた");
    }
    Classroom room;
    const std::string fallback = room.Url("prof/illustration/illustration00.jpg");
    const std::string own = room.Url("prof/illustration/illustration07.jpg");
};

TEST_P(HostilePictureLine, ListsShowTheFallbackIllustrationForIt) {
    const struct {
        const char* page;
        std::vector<std::string> fields;
    } lists[] = {
        {"prof/prof_list.html", {}},     {"prof/prof_best.html", {}},       {"prof/prof_search2.html", {"共通"}},
        {"prof/prof_editlist.html", {}}, {"prof/prof_deletelist.html", {}},
    };
    for (const auto& list : lists) {
        room.pc01.Fill(list.fields);
        room.Open(list.page);
        ExpectPictures(room.Shown(), {fallback, own}, list.page);
    }
}

// Editing loads the line; the photo step, the saved page and a profile created right after
// (which keeps the picture the handset last chose) show the fallback illustration.
TEST_P(HostilePictureLine, EditingSavingAndCreatingShowTheFallbackIllustration) {
    room.Open("prof_html/010000PC05prof_password.html");
    room.pc01.Fill({"pw5"});
    room.Open("prof/prof_edit2.html");
    ExpectPictures(room.Shown(), {fallback}, "photo step");
    room.pc01.Fill({"", "", "てき2", "", ""});
    room.Open("prof/prof_edit5.html");
    ExpectPictures(room.Shown(), {fallback}, "saved notice");
    ExpectPictures(hostile::PageAt(room.Data("prof_html/010000PC05.html")), {fallback}, "saved page");

    room.pc01.Fill({"", "pw", "あらた", "", ""});
    room.Open("prof/prof_new3.html");
    ExpectPictures(room.Shown(), {fallback}, "created notice");
    ExpectPictures(hostile::PageAt(room.Data("prof_html/090507PC01.html")), {fallback}, "created page");
}

TEST_P(HostilePictureLine, TheConsoleReportShowsNoPictureForIt) {
    const std::string report = room.Report("admin7.html");
    ExpectPictures(report, {own}, "admin7");
    EXPECT_NE(report.find("<td>PC05</td><td></td><td>********</td><td>てき</td>"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Stored, HostilePictureLine, ::testing::ValuesIn(kPictureLines),
                         [](const ::testing::TestParamInfo<PictureLine>& info) {
                             return std::string(info.param.label);
                         });

// Photo-store entries that are no photo of the store: a name whose "\" the browser reads as
// "/" and which so leads out of the folder, a pipe, a link and a 64 GB file. Only the real photo
// is shown, by the photo report and by the sent mails naming each; a mail naming a photo not
// stored keeps its picture, which shows nothing.
TEST(HostilePhotoNames, TheReportsShowOnlyTheRealPhoto) {
    Classroom room;
    room.root.WriteBytes("work/data/mail_photo/PC01110000.jpg", "jpg");
    room.root.WriteBytes("work/data/mail_photo/..\\..\\x.jpg", "jpg");
    room.root.WriteBytes("work/x.jpg", "jpg");
    ASSERT_EQ(::mkfifo(room.Data("mail_photo/p.jpg").c_str(), 0600), 0);
    fs::create_symlink(room.root / "outside.jpg", room.Data("mail_photo/l.jpg"));
    room.Huge("mail_photo/PC01110001.jpg");
    std::string mails = "\r\n";
    for (const char* photo : {"PC01110000.jpg", "..\\..\\x.jpg", "p.jpg", "l.jpg", "PC01110001.jpg", "PC01119999.jpg"})
        mails += std::string("PC01#c#192.168.0.11#c#2014/03/25 11:00:00#c#PC02#c#s#c#b{Photo}") + photo + "\r\n";
    room.root.WriteText("work/data/mail_log/log_PC01.dat", mails);
    ExpectPictures(room.Report("admin83.html"), {"../../mail_photo/PC01110000.jpg"}, "admin83");
    ExpectPictures(room.Report("admin8.html"), {"../../mail_photo/PC01110000.jpg", "../../mail_photo/PC01119999.jpg"},
                   "admin8");
}

}  // namespace
