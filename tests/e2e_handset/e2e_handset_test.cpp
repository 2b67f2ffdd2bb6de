/*
 * Runs the real handset program against temporary classroom folders and checks only the files it
 * leaves there. Each test starts handsets through e2e::Handset, polls with e2e::WaitFor until a
 * file appears or a timeout passes, and then reads bytes or text through the Classroom. The
 * per-machine files are named by filling the patterns below with a machine name. The cases cover
 * one handset's start-up, two handsets sharing one folder, a start outside any classroom, and a
 * form round trip through the browser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "e2e_support.h"

namespace {

// printf patterns with one %s for the machine name; each machine owns one file per pattern.
const char* const kMachineFiles[] = {"log/log_%s.dat", "mail_log/log_%s.dat", "mail_box/log_%s.dat"};

// Fills a pattern, so "log/log_%s.dat" with "PC07" gives "log/log_PC07.dat"; snprintf cuts off any
// result longer than 127 characters.
std::string MachineFile(const char* pattern, const std::string& name) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, name.c_str());
    return buffer;
}

// The tests take the mailbox file's presence as the sign that start-up got far enough to check the
// other files.
bool StartedUp(const e2e::Classroom& room, const std::string& name) {
    return room.Exists(MachineFile("mail_box/log_%s.dat", name));
}

TEST(HandsetEndToEnd, StartUpWritesTheMachinesFilesAndTheLessonFiles) {
    e2e::Classroom room;
    e2e::Handset handset(room, "PC07");
    ASSERT_TRUE(e2e::WaitFor([&] { return StartedUp(room, "PC07"); }, 30000));
    for (const char* pattern : kMachineFiles)
        EXPECT_EQ(room.ReadBytes(MachineFile(pattern, "PC07")), "\r\n") << pattern;
    EXPECT_TRUE(room.Exists("bbs/bbsData.dat"));
    EXPECT_FALSE(room.Exists("kyouzai/contents/gurucha/EC-flag.txt"));

    // The chat script must name the classroom's absolute chat folder, so the expected lines are
    // built from room.data().
    const std::string chatFolder = room.data() + "/kyouzai/contents/gurucha/";
    const std::string script = room.ReadText("kyouzai/contents/js/textprocessor3.js");
    EXPECT_NE(script.find("var myFile=\"" + chatFolder + "gurucha.txt\";\r\n"), std::string::npos);
    EXPECT_NE(script.find("var myPermiFile=\"" + chatFolder + "writenow.txt\";\r\n"), std::string::npos);
    // mytables6.js must start with the whole chat script except its last two bytes.
    EXPECT_EQ(room.ReadText("kyouzai/contents/gurucha/mytables6.js").rfind(script.substr(0, script.size() - 2), 0), 0u);

    const std::string about = room.ReadText("kyouzai/contents/option1-1.html");
    EXPECT_NE(about.find("スマートフォンにおける情報モラル指導教材\u3000『クイルベンZER3※』"), std::string::npos);
    // The about page must be a single line ending in one newline.
    EXPECT_EQ(std::count(about.begin(), about.end(), '\n'), 1);
    EXPECT_TRUE(handset.Running());
}

// Started in a folder that holds no classroom, the real handset shows one box and no phone,
// and ends once the box is closed, leaving the folder as it was.
TEST(HandsetEndToEnd, StartedOutsideAClassroomShowsOneBoxAndEnds) {
    const std::string folder = fakes::MakeTempFolder("quilvane-e2e-empty");
    e2e::Program handset({e2e::HandsetBinary()}, folder);
    e2e::ExpectOneBoxThenEnd(handset);
    // Checked after the handset has ended, so any file it wrote would still be there.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

TEST(HandsetEndToEnd, TwoHandsetsOnOneFolderKeepTheirOwnFiles) {
    e2e::Classroom room;
    e2e::Handset first(room, "PC01");
    e2e::Handset second(room, "PC02");
    ASSERT_TRUE(e2e::WaitFor([&] { return StartedUp(room, "PC01") && StartedUp(room, "PC02"); }, 30000));
    for (const char* pattern : kMachineFiles) {
        // Each handset's files stay at a lone CRLF, so neither writes into the other's files.
        EXPECT_EQ(room.ReadBytes(MachineFile(pattern, "PC01")), "\r\n");
        EXPECT_EQ(room.ReadBytes(MachineFile(pattern, "PC02")), "\r\n");
    }
    EXPECT_FALSE(room.Exists("kyouzai/contents/gurucha/EC-flag.txt"));
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(second.Running());
}

// A form on the start page names the name fortune; the handset reads the typed name from the
// page being left, writes its fortune page and shows it. The fortune template is replaced by
// one that submits a second name, which only works once the busy flag was cleared.
TEST(HandsetEndToEnd, FormSubmissionRoundTripThroughTheRealBrowser) {
    e2e::Classroom room;
    // The name is sent with escaped angle brackets; the log check below expects them decoded.
    room.SetStartPage(
        "<form action=\"../../fortune/fortune12.html\"><input name=\"n\" value=\"山田&lt;花子&gt;\"></form>"
        "<script>setTimeout(function(){document.forms[0].submit();}, 300);</script>");
    std::string fortuneTemplate = room.ReadText("fortune/fortune12.html");
    ASSERT_FALSE(fortuneTemplate.empty());
    // The replacement template submits "二回目" on load unless that name is already shown, so it
    // submits once and then stops.
    room.WriteText("fortune/fortune12.html",
                   "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head>"
                   "<body><p id=\"r\"><!--quilvaneName--></p>"
                   "<form action=\"fortune12.html\"><input name=\"n\" value=\"二回目\"></form>"
                   "<script>window.addEventListener('load', function(){"
                   "if(document.getElementById('r').textContent.indexOf('二回目')<0)"
                   "setTimeout(function(){document.forms[0].submit();}, 200);});</script></body></html>\n");
    // The clock starts before the handset launches, so the printed time includes process start-up.
    const auto start = std::chrono::steady_clock::now();
    e2e::Handset handset(room, "PC03");
    const std::string scratch = "fortune/tmpPC03fortune.html";
    ASSERT_TRUE(e2e::WaitFor([&] { return room.Exists(scratch); }, 30000));
    const auto firstPage = std::chrono::steady_clock::now() - start;
    // The second name only shows if the handset serves the second request after the first.
    ASSERT_TRUE(e2e::WaitFor([&] { return room.ReadText(scratch).find("<p id=\"r\">二回目</p>") != std::string::npos; },
                             15000));
    const std::string log = room.ReadText("log/log_PC03.dat");
    EXPECT_NE(log.find(",姓名占い,山田<花子>"), std::string::npos) << log;
    EXPECT_NE(log.find(",姓名占い,二回目"), std::string::npos) << log;
    std::printf("start-up to the first served page: %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(firstPage).count()));
}

}  // namespace
