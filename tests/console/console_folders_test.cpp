#include <gtest/gtest.h>

#include "console/console_folders.h"

namespace {

struct FolderCase {
    const char* workFolder;
    const char* dataDir;
    const char* pageDir;
    const char* chatRoot;
};

class ConsoleFoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ConsoleFoldersTest, DerivesFoldersFromTheWorkingFolder) {
    const FolderCase& c = GetParam();
    const auto folders = console::DeriveConsoleFolders(c.workFolder);
    EXPECT_EQ(folders.data.Root(), c.dataDir);
    EXPECT_EQ(folders.pages.Full() + "/", c.pageDir);
    EXPECT_EQ(folders.chatRoot, c.chatRoot);
}

// The data folder is always the parent: an "admin" elsewhere in the path, or a folder named
// otherwise, never sends the reports (or the clearing) into another folder.
INSTANTIATE_TEST_SUITE_P(Layouts, ConsoleFoldersTest,
                         ::testing::Values(FolderCase{"/x/data/admin", "/x/data/", "/x/data/admin/data/", "/x"},
                                           FolderCase{"/home/admin/data/admin", "/home/admin/data/",
                                                      "/home/admin/data/admin/data/", "/home/admin"},
                                           FolderCase{"/srv/administration/data/Admin", "/srv/administration/data/",
                                                      "/srv/administration/data/Admin/data/", "/srv/administration"},
                                           FolderCase{"/data/admin", "/data/", "/data/admin/data/", ""},
                                           FolderCase{"/admin", "/", "/admin/data/", ""}));

}  // namespace
