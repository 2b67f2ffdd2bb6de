/*
 * Checks how profiles are enumerated from the page and view-count folders, and how a list row is
 * built. The fixture lays out pages in prof_html with chosen modification times and view files in
 * prof_counter. Each test calls ViewFileNames and passes its result, with the same ListedFiles, to
 * ProfileEnumeration for either the newest-first or the most-viewed order. It then compares the
 * ids, view counts, keys and positions of the entries that come back.
 */
#include "services/profile_listing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace {

using handset::ProfileEntry;
using handset::ProfileOrder;

// Keeps only the ids, in entry order, so a whole ordering can be compared in one expectation.
std::vector<std::string> Ids(const std::vector<ProfileEntry>& entries) {
    std::vector<std::string> ids;
    for (const ProfileEntry& e : entries) ids.push_back(e.profileId);
    return ids;
}

class ProfileFolders : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"data/prof_html", "data/prof_counter"}) folder.MakeFolder(sub);
    }
    // Sets the page's modification time secondsAgo in the past, which is what the newest-first
    // order goes by: a page 10 seconds old comes before one 300 seconds old.
    void Page(const std::string& id, int secondsAgo) {
        folder.WriteBytes("data/prof_html/" + id + ".html", "<html>\r\n");
        std::filesystem::last_write_time(
            folder / ("data/prof_html/" + id + ".html"),
            std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    }
    // Writes n view files: the id's own file plus n-1 more whose names contain the id. For
    // example, n = 3 gives 020000PCB.dat, 020000PCB100001PC09.dat and 020000PCB100002PC09.dat,
    // each counted as one view.
    void Views(const std::string& id, int n) {
        folder.WriteBytes("data/prof_counter/" + id + ".dat", "\r\n");
        for (int i = 1; i < n; ++i)
            folder.WriteBytes("data/prof_counter/" + id + "10000" + std::to_string(i) + "PC09.dat", "\r\n");
    }
    fakes::TempFolder folder;
    handset::HandsetPaths paths{folder.path(), "PC01"};
    quilvane::ListedFiles listed;
};

TEST_F(ProfileFolders, RankingOfOneThreeOneShowsTheLaterFoundOfEqualCountsFirst) {
    // Found in name order: a, b, c with 1, 3 and 1 views.
    Page("010000PCA", 30);
    Page("020000PCB", 20);
    Page("030000PCC", 10);
    Views("010000PCA", 1);
    Views("020000PCB", 3);
    Views("030000PCC", 1);
    const auto ranking =
        handset::ProfileEnumeration(paths, ProfileOrder::MostViewed, handset::ViewFileNames(paths, listed), listed);
    EXPECT_EQ(Ids(ranking), (std::vector<std::string>{"020000PCB", "030000PCC", "010000PCA"}));
    EXPECT_EQ(ranking[0].viewCount, 3u);
    // The key of the most-viewed order is the view count, and position is the order of finding, so
    // 010000PCA, found first, has 0 and sorts after 030000PCC, which has the same count.
    EXPECT_EQ(ranking[0].key, 3);
    EXPECT_EQ(ranking[2].position, 0u);
}

TEST_F(ProfileFolders, TheListShowsTheNewestPageFirst) {
    Page("010000PCA", 10);
    Page("020000PCB", 300);
    Page("030000PCC", 100);
    Views("020000PCB", 2);
    // Any name that holds an id counts for it, case-sensitively.
    folder.WriteBytes("data/prof_counter/x010000PCA.dat", "\r\n");
    folder.WriteBytes("data/prof_counter/010000pca.dat", "\r\n");
    const auto list =
        handset::ProfileEnumeration(paths, ProfileOrder::Newest, handset::ViewFileNames(paths, listed), listed);
    // The order goes by age alone. The x-prefixed file gives 010000PCA its one view, and the
    // lower-case name gives it none.
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"010000PCA", "030000PCC", "020000PCB"}));
    EXPECT_EQ(list[2].viewCount, 2u);
    EXPECT_EQ(list[0].viewCount, 1u);
    EXPECT_EQ(list[1].viewCount, 0u);
}

TEST_F(ProfileFolders, NoPagesNoEntries) {
    EXPECT_TRUE(handset::ProfileEnumeration(paths, ProfileOrder::Newest, {}, listed).empty());
    // A file in the page folder that is not an html page yields no entry.
    folder.WriteBytes("data/prof_html/readme.txt", "x");
    EXPECT_TRUE(handset::ProfileEnumeration(paths, ProfileOrder::MostViewed, {}, listed).empty());
}

TEST(ProfileListRow, PiecesInOrderWithEveryTextEscaped) {
    EXPECT_EQ(handset::ProfileListRow(7, "/d/a&b/prof/illustration/illustration03.jpg", "<i>ハナ</i>",
                                      "/d/a&b/prof_html/090503PC01.html", handset::kShowLinkTail),
              "<tr><td>7</td><td><img src=\"/d/a&amp;b/prof/illustration/illustration03.jpg\" width=\"60\" "
              "height=\"45\"></td><td>&lt;i&gt;ハナ&lt;/i&gt;</td><td><a href=\"/d/a&amp;b/prof_html/090503PC01.html\">"
              "<b>表示</b></a></td></tr>\r\n");
    // The edit tail appends prof_password.html to the given page path and labels the link 再編集,
    // where the show tail keeps the path as given and labels it 表示.
    EXPECT_EQ(handset::ProfileListRow(1, "p", "n", "/d/prof_html/090503PC01", handset::kEditLinkTail),
              "<tr><td>1</td><td><img src=\"p\" width=\"60\" height=\"45\"></td><td>n</td><td><a "
              "href=\"/d/prof_html/090503PC01prof_password.html\"><b>再編集</b></a></td></tr>\r\n");
}

}  // namespace
