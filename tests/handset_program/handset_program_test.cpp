#include "program/handset_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classroom_skins.h"
#include "fake_browser.h"
#include "fake_camera.h"
#include "fake_clock.h"
#include "fake_error_report.h"
#include "fake_handset_screen.h"
#include "fake_mail_screen.h"
#include "other_account.h"
#include "quilvane/paths.h"
#include "temp_folder.h"

namespace {

// The whole handset without a window on an empty folder: fakes for the widgets, and the machine
// PC07 at 192.168.0.17 whose random source always gives its largest number.
class HandsetProgramOnAFolder : public ::testing::Test {
protected:
    quilvane::Environment Machine() {
        return {folder.path(), [] { return std::string("PC07"); }, [] { return std::string("192.168.0.17"); },
                [this](int count) {
                    randomCounts.push_back(count);
                    return count - 1;
                },
                clock};
    }

    fakes::TempFolder folder;
    fakes::FakeBrowser browser;
    fakes::FakeHandsetScreen screen;
    fakes::FakeCamera camera;
    fakes::FakeErrorReport errors;
    fakes::FakeMailScreen mailScreen;
    fakes::FakeClock clock;
    std::vector<int> randomCounts;
    handset::HandsetProgram program{handset::HandsetWidgets{browser, screen, camera, errors, mailScreen}, Machine()};
};

// The same in a classroom folder with what start-up reads.
class HandsetProgramTest : public HandsetProgramOnAFolder {
protected:
    HandsetProgramTest() {
        for (const char* dir : {"data/log", "data/bbs", "data/mail_log", "data/mail_box"}) folder.MakeFolder(dir);
        folder.WriteText("data/kyouzai/contents/js/textprocessor.js", "//quilvaneChatPaths\r\n");
        folder.WriteText("data/kyouzai/contents/gurucha/mytables.js", "//quilvaneChatPaths\r\n");
        folder.WriteText("data/kyouzai/contents/option1-0.html", "<html>quilvaneAboutText</html>\r\n");
        folder.WriteText("data/kyouzai/contents/step0-1c.html", "<html></html>\r\n");
        folder.WriteText("data/prof/prof_quest.txt", "ニックネーム\r\n");
        fakes::FurnishSkins(folder);
        screen.skinFilesMustExist = true;
        clock.now = {2014, 3, 25, 9, 5, 7};
    }
};

TEST_F(HandsetProgramTest, StartsUpToTheFirstPageWithTheMachineItWasGiven) {
    EXPECT_TRUE(program.Start());
    EXPECT_EQ(errors.shown, std::vector<std::string>{});
    const std::string startPage = folder / "data/kyouzai/contents/step0-1c.html";
    EXPECT_EQ(browser.navigations, std::vector<std::string>{startPage});
    EXPECT_EQ(browser.place.left, 30);
    EXPECT_EQ(browser.place.top, 57);
    EXPECT_EQ(program.State().computerName, "PC07");
    EXPECT_EQ(program.State().localIpAddress, "192.168.0.17");
    EXPECT_EQ(randomCounts, std::vector<int>{6});
    EXPECT_EQ(screen.skin, folder / "data/body_picture/smartphoneG.bmp");
    for (const char* file :
         {"data/log/log_PC07.dat", "data/bbs/bbsData.dat", "data/mail_log/log_PC07.dat", "data/mail_box/log_PC07.dat"})
        EXPECT_EQ(folder.ReadBytes(file), "\r\n") << file;
    EXPECT_EQ(folder.ReadText("data/kyouzai/contents/option1-1.html").substr(0, 6), "<html>");

    // The browser opens the first page: no action page, so nothing is generated or logged.
    browser.location = quilvane::FileUrl(startPage);
    program.BrowserEvents().BeforeNavigate(quilvane::FileUrl(startPage));
    program.BrowserEvents().NavigateComplete(quilvane::FileUrl(startPage));
    EXPECT_EQ(browser.navigations, std::vector<std::string>{startPage});
    EXPECT_EQ(folder.ReadBytes("data/log/log_PC07.dat"), "\r\n");

    // A study page is logged under the given identity at the given clock's time.
    const std::string study = quilvane::FileUrl(folder / "data/study/keisan1.html");
    browser.location = study;
    program.BrowserEvents().NavigateComplete(study);
    EXPECT_EQ(folder.ReadText("data/log/log_PC07.dat"),
              "\r\nPC07,192.168.0.17,2014/03/25 9:05:07,計算パズル　入門編,\r\n");
    EXPECT_EQ(errors.shown, std::vector<std::string>{});
}

TEST_F(HandsetProgramTest, StartUpThatStopsIsReportedAndThePhoneWearsTheFirstSkin) {
    std::filesystem::remove(folder / "data/prof/prof_quest.txt");
    EXPECT_TRUE(program.Start());  // the phone goes on
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_NE(errors.shown[0].find("prof_quest.txt"), std::string::npos) << errors.shown[0];
    EXPECT_EQ(screen.skin, folder / "data/body_picture/smartphoneK.bmp");
    EXPECT_FALSE(folder.Exists("data/log/log_PC07.dat"));
}

// A pupil whose session began before the account joined the class group may read the classroom
// but write nothing in it: one box says where and why, and the handset ends having written nothing.
TEST_F(HandsetProgramTest, WithoutTheRightToWriteSaysSoInOneBoxAndEnds) {
    fakes::OpenToEveryone(folder.path());
    const auto before = folder.Snapshot();
    {
        const fakes::ReadOnlyTree readOnly(folder / "data");
        const fakes::OtherAccount nobody;
        EXPECT_FALSE(program.Start());
    }
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_NE(errors.shown[0].find(folder / "data/log"), std::string::npos) << errors.shown[0];
    EXPECT_NE(errors.shown[0].find("クラスのグループ"), std::string::npos) << errors.shown[0];
    EXPECT_EQ(folder.Snapshot(), before);
}

// Started in a folder without a classroom, the handset says so once, naming the folder, and
// asks to end: no page, no skin, no file.
using HandsetProgramOutsideAClassroom = HandsetProgramOnAFolder;

TEST_F(HandsetProgramOutsideAClassroom, SaysSoInOneBoxAndEnds) {
    EXPECT_FALSE(program.Start());
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_NE(errors.shown[0].find(folder.path()), std::string::npos) << errors.shown[0];
    EXPECT_NE(errors.shown[0].find("data/"), std::string::npos) << errors.shown[0];
    EXPECT_TRUE(browser.navigations.empty());
    EXPECT_EQ(screen.skin, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
