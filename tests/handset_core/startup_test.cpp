/*
 * Runs the handset start-up against a temporary classroom folder and checks what it leaves behind
 * and where it stops. The fixture builds the folders start-up writes into, a twelve-line questions
 * file and the skin bitmaps. Run wires a StartupEnvironment with a fixed name, address and skin
 * choice, and its lesson, camera and question callbacks append to steps, so the tests can check
 * their order. Failure cases show that a missing folder or a failing question load stops start-up
 * part way, that a failed start-up still wears the first skin when it can, and that unwritable or
 * absent classrooms are refused before anything is written.
 */
#include "handset/startup.h"
#include "handset/lesson_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "classroom_skins.h"
#include "fake_browser.h"
#include "fake_handset_screen.h"
#include "fake_mail_screen.h"
#include "other_account.h"
#include "quilvane/errors.h"
#include "temp_folder.h"

namespace {

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        // Creates the folders the machine files are written into, plus the lessons folder; tests
        // remove one of them to make start-up fail at that file.
        for (const char* dir :
             {"data/log", "data/bbs", "data/mail_log", "data/mail_box", "data/kyouzai/contents/gurucha"})
            folder.MakeFolder(dir);
        std::string questions;
        // Twelve CRLF-ended lines, numbered 0 to 11.
        for (int i = 0; i < 12; ++i) questions += "質問" + std::to_string(i) + "\r\n";
        folder.WriteText("data/prof/prof_quest.txt", questions);
        fakes::FurnishSkins(folder);
        // Makes wearing a skin fail when its bitmap is absent, which the tests that delete
        // smartphoneY.bmp or smartphoneK.bmp rely on.
        screen.skinFilesMustExist = true;
    }

    void Run() {
        // Fields in order: classroom folder, computer name, local IP address, random skin choice,
        // then the lesson, camera and questions steps; each step records its name so steps shows
        // the call order.
        handset::StartupEnvironment env{folder.path(),
                                        [] { return std::string("PC0123456789ABC"); },
                                        [] { return std::string("10.1.2.3"); },
                                        [this] { return skinChoice; },
                                        [this](const std::string& f) { steps.push_back("lessons:" + f); },
                                        [this] { steps.push_back("camera"); },
                                        [this] {
                                            steps.push_back("questions");
                                            // Throwing here, as a missing questions file would,
                                            // lets tests check what start-up did before and after
                                            // this step.
                                            if (questionsFail)
                                                throw quilvane::IoError("Cannot open file prof_quest.txt");
                                        }};
        // Start-up writes into state, paths and the three screen objects, which the tests read
        // afterwards.
        handset::HandsetStartup(state, paths, screen, mailScreen, browser, env).Run();
    }

    fakes::TempFolder folder;
    handset::HandsetState state;
    handset::HandsetPaths paths;
    fakes::FakeHandsetScreen screen;
    fakes::FakeMailScreen mailScreen;
    fakes::FakeBrowser browser;
    // Index into the first six skins; 4 gives smartphoneY.bmp, the skin the first test expects.
    int skinChoice = 4;
    bool questionsFail = false;
    std::vector<std::string> steps;  // the other parts' steps, in order
};

TEST_F(StartupTest, PreparesTheFirstStateAndTheMachinesFiles) {
    // Leftover mode, texts and timers from an earlier session: start-up must reset all of them
    // except the address box.
    state.viewMode = handset::ViewMode::MailMenu;
    mailScreen.texts[handset::MailWidget::SubjectField] = "left";
    mailScreen.texts[handset::MailWidget::BodyField] = "left";
    mailScreen.texts[handset::MailWidget::AddressBox] = "kept";
    mailScreen.vibrationTimer = mailScreen.noticeTimer = true;
    Run();
    EXPECT_EQ(state.viewMode, handset::ViewMode::Web);
    EXPECT_EQ(browser.place.left, 30);
    EXPECT_EQ(browser.place.top, 57);
    // The browser opens only the first lesson page, while index_s.html becomes the home page
    // without being visited.
    EXPECT_EQ(browser.navigations, std::vector<std::string>{folder / "data/kyouzai/contents/step0-1c.html"});
    EXPECT_EQ(state.computerName, "PC0123456789ABC");
    EXPECT_EQ(state.localIpAddress, "10.1.2.3");
    // The lesson step gets the classroom folder, and camera and questions follow in that order.
    EXPECT_EQ(steps, (std::vector<std::string>{"lessons:" + folder.path(), "camera", "questions"}));
    // Each machine file is created holding one empty CRLF line, and the per-machine ones are named
    // after the computer name.
    for (const char* file : {"data/log/log_PC0123456789ABC.dat", "data/bbs/bbsData.dat",
                             "data/mail_log/log_PC0123456789ABC.dat", "data/mail_box/log_PC0123456789ABC.dat"})
        EXPECT_EQ(folder.ReadBytes(file), "\r\n") << file;
    EXPECT_EQ(screen.skin, folder / "data/body_picture/smartphoneY.bmp");
    EXPECT_EQ(paths.homePage, folder / "data/kyouzai/contents/index_s.html");
    // Both panels are set to 0 and the poll starts at 25000, in that order.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"skinPanel:0", "mailPanel:0", "poll:25000"}));
    for (handset::MailWidget hidden :
         {handset::MailWidget::CameraPanel, handset::MailWidget::PhotoPanel, handset::MailWidget::SendNotice})
        EXPECT_EQ(mailScreen.shown.at(hidden), false);
    EXPECT_EQ(mailScreen.Text(handset::MailWidget::SubjectField), "");
    EXPECT_EQ(mailScreen.Text(handset::MailWidget::BodyField), "");
    EXPECT_EQ(mailScreen.Text(handset::MailWidget::AddressBox), "kept");
    EXPECT_FALSE(mailScreen.vibrationTimer);
    EXPECT_FALSE(mailScreen.noticeTimer);
}

// The random choice 0 .. 5 picks the skins of the first six skin buttons, never
// "chocolate", "slaim" or "transparency".
TEST_F(StartupTest, TheRandomChoiceDressesThePhoneInOneOfTheFirstSixSkins) {
    // Random choice r maps to the r-th name here.
    const char* const skins[] = {"smartphoneK.bmp", "smartphoneW.bmp", "smartphoneB.bmp",
                                 "smartphoneR.bmp", "smartphoneY.bmp", "smartphoneG.bmp"};
    for (int r = 0; r < 6; ++r) {
        skinChoice = r;
        Run();
        EXPECT_EQ(screen.skin, folder / "data/body_picture/" + skins[r]) << r;
    }
}

// Existing files keep their bytes, even an empty one that lacks the first CRLF line.
TEST_F(StartupTest, ExistingFilesAreNotTouched) {
    folder.WriteBytes("data/bbs/bbsData.dat", "foreign");
    folder.WriteBytes("data/log/log_PC0123456789ABC.dat", "");
    Run();
    EXPECT_EQ(folder.ReadBytes("data/bbs/bbsData.dat"), "foreign");
    EXPECT_EQ(folder.ReadBytes("data/log/log_PC0123456789ABC.dat"), "");
}

TEST_F(StartupTest, MissingFolderStopsAtThatFileAndCreatesNothingAfterIt) {
    // Without data/mail_log, creating its log throws: the two files made earlier stay, the mail
    // box log after it is never made, and the first skin is worn instead of smartphoneY.
    std::filesystem::remove(folder / "data/mail_log");
    EXPECT_THROW(Run(), quilvane::IoError);
    EXPECT_TRUE(folder.Exists("data/log/log_PC0123456789ABC.dat"));
    EXPECT_TRUE(folder.Exists("data/bbs/bbsData.dat"));
    EXPECT_FALSE(folder.Exists("data/mail_box/log_PC0123456789ABC.dat"));
    EXPECT_EQ(screen.skin, folder / "data/body_picture/smartphoneK.bmp");
}

TEST_F(StartupTest, MissingQuestionsStopBeforeTheMachinesFiles) {
    // The questions step runs before the machine files, so its failure leaves none of them
    // created, yet the first skin is still put on.
    questionsFail = true;
    EXPECT_THROW(Run(), quilvane::IoError);
    EXPECT_FALSE(folder.Exists("data/log/log_PC0123456789ABC.dat"));
    EXPECT_FALSE(folder.Exists("data/bbs/bbsData.dat"));
    EXPECT_EQ(screen.skin, folder / "data/body_picture/smartphoneK.bmp");
}

TEST_F(StartupTest, MissingChosenSkinKeepsTheFilesAndWearsTheFirstSkin) {
    // Only the chosen skin is gone: all machine files exist, loading the chosen skin throws, and
    // the fallback to the first skin succeeds.
    std::filesystem::remove(folder / "data/body_picture/smartphoneY.bmp");
    EXPECT_THROW(Run(), quilvane::IoError);
    EXPECT_TRUE(folder.Exists("data/mail_box/log_PC0123456789ABC.dat"));
    EXPECT_EQ(screen.skin, folder / "data/body_picture/smartphoneK.bmp");
}

// With the first skin gone as well, the step's own error is the one reported.
TEST_F(StartupTest, MissingFirstSkinLeavesThePhoneUndressedAndReportsTheStepsError) {
    // Both the questions step and the fallback skin fail; the questions error is the one rethrown,
    // and no skin is worn.
    std::filesystem::remove(folder / "data/body_picture/smartphoneK.bmp");
    questionsFail = true;
    try {
        Run();
        ADD_FAILURE() << "start-up did not stop";
    } catch (const quilvane::IoError& error) {
        EXPECT_NE(std::string(error.what()).find("prof_quest.txt"), std::string::npos) << error.what();
    }
    EXPECT_EQ(screen.skin, "");
}

// An account that may read the classroom but not write where start-up writes (one folder or
// file here; every one of them for an account outside the class group) is told so before
// anything is written: the message names the folder, the file when it is one, and the causes.
struct Unwritable {
    const char* path;  // made read-only
    // Whether path is a file created before the test, and so the one the message must also name.
    bool existingFile;
    // The folder the refusal message must name.
    const char* folderNamed;
};

// Lets parameterised test names and failure output show the path.
void PrintTo(const Unwritable& c, std::ostream* out) { *out << c.path; }

class StartupWithoutTheRightToWrite : public StartupTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(StartupWithoutTheRightToWrite, SaysWhereBeforeWritingAnything) {
    const Unwritable& c = GetParam();
    folder.MakeFolder("data/kyouzai/contents/js");
    if (c.existingFile) folder.WriteBytes(c.path, "\r\n");
    // Opens the whole classroom to every account, then takes write access away from the one
    // target.
    fakes::OpenToEveryone(folder.path());
    fakes::MakeReadOnly(folder / c.path);
    // The folder's state before start-up, compared after the refusal to show nothing was written.
    const auto before = folder.Snapshot();
    try {
        // Start-up runs as another account for this scope, so the read-only target is not written
        // regardless.
        const fakes::OtherAccount nobody;
        Run();
        ADD_FAILURE() << "start-up went on";
    } catch (const quilvane::StartRefused& e) {
        const std::string message = e.what();
        // The folder line is its path followed by a newline; the file line appears only for
        // targets that were existing files.
        EXPECT_NE(message.find("書き込めません: " + folder / c.folderNamed + "\n"), std::string::npos) << message;
        EXPECT_EQ(message.find("書き込めないファイル: " + folder / c.path) != std::string::npos, c.existingFile)
            << message;
        EXPECT_NE(message.find("ログインし直してください"), std::string::npos) << message;
    }
    // Refused before the lesson, camera or questions steps ran.
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(folder.Snapshot(), before);
    // Reopens the tree once the account scope has ended.
    fakes::OpenToEveryone(folder.path());
}

// One folder, two existing files and the lessons subfolder, each made read-only in turn.
INSTANTIATE_TEST_SUITE_P(
    Targets, StartupWithoutTheRightToWrite,
    ::testing::Values(Unwritable{"data/log", false, "data/log"},
                      Unwritable{"data/mail_box/log_PC0123456789ABC.dat", true, "data/mail_box"},
                      Unwritable{"data/bbs/bbsData.dat", true, "data/bbs"},
                      Unwritable{"data/kyouzai/contents/gurucha", false, "data/kyouzai/contents/gurucha"}));

// A folder that holds no classroom (no "data", or one without its lessons or skins) is said to
// be one before anything is done: the message names the folder and what is missing there.
TEST(StartupWithoutAClassroom, SaysSoNamingTheFolderAndDoesNothing) {
    // Each case builds only the listed folders, and missing is what start-up must report: no data
    // at all, data without its lessons folder, or data without its skins folder.
    const struct {
        std::vector<std::string> folders;
        std::string missing;
    } cases[] = {
        {{}, "data/"},
        {{"data/body_picture"}, "data/kyouzai/contents/"},
        {{"data/kyouzai/contents"}, "data/body_picture/"},
    };
    for (const auto& c : cases) {
        fakes::TempFolder folder;
        for (const std::string& f : c.folders) folder.MakeFolder(f);
        handset::HandsetState state;
        handset::HandsetPaths paths;
        fakes::FakeHandsetScreen screen;
        screen.skinFilesMustExist = true;
        fakes::FakeMailScreen mailScreen;
        fakes::FakeBrowser browser;
        // Uses RegenerateLessonFiles itself, so a classroom check that came after it would leave
        // files behind and fail the emptiness check below.
        handset::StartupEnvironment env{folder.path(),
                                        [] { return std::string("PC01"); },
                                        [] { return std::string("127.0.0.1"); },
                                        [] { return 0; },
                                        [](const std::string& f) { handset::RegenerateLessonFiles(f); },
                                        [] {},
                                        [] {}};
        try {
            handset::HandsetStartup(state, paths, screen, mailScreen, browser, env).Run();
            ADD_FAILURE() << c.missing << ": start-up went on";
        } catch (const handset::NoClassroom& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(folder.path()), std::string::npos) << message;
            EXPECT_NE(message.find("見つからないもの: " + c.missing), std::string::npos) << message;
        }
        EXPECT_TRUE(browser.navigations.empty()) << c.missing;
        EXPECT_EQ(screen.skin, "") << c.missing;
        // Any regular file under the folder means start-up wrote something before refusing.
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
            if (!entry.is_directory()) entries.push_back(entry.path().string());
        EXPECT_TRUE(entries.empty()) << c.missing << ": " << entries.front();
    }
}

}  // namespace
