#include <gtest/gtest.h>

#include <string>

#include "handset_fixture.h"
#include "quilvane/errors.h"
#include "quilvane/text_file.h"
#include "tiny_disk.h"
#include "text_lines.h"

namespace {

// The data folder on a disk of a few pages that the test fills up.
class FullDiskBoard : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
        PrepareDataFolder(folder);
        folder.WriteText("data/bbs/bbs.html", MarkedTemplate("掲示板"));
        handset.Start();
        handset.Open("bbs/bbs.html");  // shows the board form; the browser stays on the own board page
    }
    void Post(const std::string& message) {
        handset.Fill({"太郎", message, "書き込む"});
        handset.Open("bbs/bbs.html");
    }

    fakes::TempFolder folder;
    fakes::TinyDisk disk{(folder.MakeFolder("data"), folder / "data"), 256 * 1024};
    ServiceHandset handset{folder.path(), "PC01", "10.0.0.1"};
};

TEST_F(FullDiskBoard, APostThatFindsTheDiskFullFailsWholeAndTheNextPostIsClean) {
    const std::string big(20000, 'm');  // more than a page: it cannot squeeze in
    disk.Fill();
    EXPECT_THROW(Post(big), quilvane::IoError);
    EXPECT_EQ(folder.ReadBytes("data/bbs/bbsData.dat"), "\r\n");

    disk.Free();
    Post(big);
    Post("short");
    const std::vector<std::string> lines = fakes::Lines(folder.ReadText("data/bbs/bbsData.dat"));
    ASSERT_EQ(lines.size(), 3u);
    const std::string head = "PC01#c#10.0.0.1#c#2026/12/17 9:05:07#c#太郎#c#";
    EXPECT_EQ(lines[1], head + big);
    EXPECT_EQ(lines[2], head + "short");
}

}  // namespace
