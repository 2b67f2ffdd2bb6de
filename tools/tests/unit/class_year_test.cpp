/*
 * Builds a small class year into a temporary folder and compares what BuildClassYear writes with
 * exact expected text: activity logs, board posts, sent mails with their photos, profile records,
 * pages and view counters. A fixture owns the folder and reads files back, listing folders in
 * sorted order. Other tests check the default size and that a page already in a data folder
 * survives the build.
 */
#include "demo_tools/class_year.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ClassYearTest : public ::testing::Test {
protected:
    std::string Bytes(const std::string& relative) const { return folder_.ReadBytes(relative); }
    std::string Text(const std::string& relative) const { return folder_.ReadText(relative); }
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        // Directory order is unspecified, so the names are sorted before they are compared.
        for (const auto& entry : fs::directory_iterator(dir_ / folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fakes::TempFolder folder_;
    // Declared after folder_, so folder_ is built first and its path can be taken here.
    const fs::path dir_ = folder_.path();
};

// These values line up with the outputs expected below: three activity records for PC01, two board
// posts, four mails in PC02's log, two photos, two profiles and three profile views.
const demo_tools::ClassYearSize kSmall{2, 3, 2, 4, 2, 2, 3};

TEST_F(ClassYearTest, ActivityLogsBoardAndSentMailsInTheirRecordFormats) {
    demo_tools::BuildClassYear(dir_, kSmall);
    // Each log starts with an empty line, and every record ends in CR LF. Activity fields are
    // comma-separated, and the last one may be empty.
    EXPECT_EQ(Text("log/log_PC01.dat"),
              "\r\nPC01,192.168.0.101,2014/04/07 8:30:00,掲示板,\r\n"
              "PC01,192.168.0.101,2014/04/07 8:32:30,アダルトサイト,はい\r\n"
              "PC01,192.168.0.101,2014/04/07 8:35:00,計算パズル　入門編,\r\n");
    // Each handset starts one step further along the list of activities.
    EXPECT_EQ(Text("log/log_PC02.dat").rfind("\r\nPC02,192.168.0.102,2014/04/07 8:30:00,アダルトサイト,はい\r\n", 0),
              0u);
    // Board posts put #c# between fields. The markup and the ampersand in the post text are kept
    // exactly as written.
    EXPECT_EQ(
        Text("bbs/bbsData.dat"),
        "\r\nPC01#c#192.168.0.101#c#2014/04/07 12:00:00#c#なまえ0#c#<b>今日の給食</b> おいしかったね & また明日\r\n"
        "PC02#c#192.168.0.102#c#2014/04/07 12:01:37#c#なまえ1#c#今日の給食おいしかったね！\r\n");
    const std::string body = "こんにちは。明日の宿題のことで相談があります。{BR}返信ください <笑>";
    // Each mail is one day and one minute and one second later than the one before. Only the first
    // carries a {Photo} file name, and that file appears in mail_photo.
    EXPECT_EQ(Text("mail_log/log_PC02.dat"),
              "\r\nPC02#c#192.168.0.102#c#2014/04/07 8:00:00#c#PC01#c#件名 0#c#" + body + "{Photo}PC0280000.jpg\r\n" +
                  "PC02#c#192.168.0.102#c#2014/04/08 8:01:01#c#PC01#c#件名 1#c#" + body + "\r\n" +
                  "PC02#c#192.168.0.102#c#2014/04/09 8:02:02#c#PC01#c#件名 2#c#" + body + "\r\n" +
                  "PC02#c#192.168.0.102#c#2014/04/10 8:03:03#c#PC01#c#件名 3#c#" + body + "\r\n");
    EXPECT_EQ(Names("mail_photo"), (std::vector<std::string>{"PC0180000.jpg", "PC0280000.jpg"}));
    const std::string jpeg = Bytes("mail_photo/PC0180000.jpg");
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
}

TEST_F(ClassYearTest, ProfilesHaveRecordPageAndViewFiles) {
    demo_tools::BuildClassYear(dir_, kSmall);
    EXPECT_EQ(Names("prof_edit"), (std::vector<std::string>{"090000PC01.dat", "090000PC02.dat"}));
    EXPECT_EQ(Names("prof_html"), (std::vector<std::string>{"090000PC01.html", "090000PC02.html"}));
    // Each profile's creation file, then the views: 10:00:00 by PC01 and 10:00:13 by PC02
    // of the first profile, 10:00:00 by PC02 of the second.
    EXPECT_EQ(Names("prof_counter"),
              (std::vector<std::string>{"090000PC01.dat", "090000PC01100000PC01.dat", "090000PC01100013PC02.dat",
                                        "090000PC02.dat", "090000PC02100000PC02.dat"}));
    // A view file holds only an empty line. Its name is the profile's name, followed by the view
    // time and then the viewer.
    EXPECT_EQ(Bytes("prof_counter/090000PC01100013PC02.dat"), "\r\n");
    EXPECT_EQ(
        Text("prof_edit/090000PC02.dat"),
        "PC02\r\nprof/illustration/illustration01.jpg\r\npass1\r\nニックネーム1\r\n"
        "4月1日\r\nA型\r\n東京\r\n中学2年\r\nテニス部\r\nカレー & ラーメン\r\n<J-POP>\r\nゲーム\r\n\r\nよろしく！\r\n"
        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(ClassYearTest, DefaultSizeIsAClassYear) {
    const demo_tools::ClassYearSize size;
    EXPECT_EQ(size.handsets, 40);
    EXPECT_EQ(size.activityRecords, 20000u);
    EXPECT_EQ(size.boardPosts, 10000u);
    EXPECT_EQ(size.sentMails, 500u);
    EXPECT_EQ(size.photos, 2000u);
    EXPECT_EQ(size.profiles, 1000u);
    EXPECT_EQ(size.profileViews, 100000u);
}

TEST_F(ClassYearTest, LeavesTheFolderPagesAlone) {
    fs::create_directories(dir_ / "bbs");
    std::ofstream(dir_ / "bbs/bbs.html") << "<html></html>";
    demo_tools::BuildClassYear(dir_, kSmall);
    EXPECT_EQ(Bytes("bbs/bbs.html"), "<html></html>");
}

}  // namespace
