#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "quilvane/locked_file.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

using namespace quilvane;

namespace {

// Every way the programs create a file in the data folder.
struct CreatePath {
    const char* name;
    std::function<void(const DataPath&)> create;
};

const std::vector<CreatePath>& CreatePaths() {
    static const std::vector<CreatePath> paths = {
        {"AppendLineCreating", [](const DataPath& p) { AppendLineCreating(p, "record"); }},
        {"WriteCp932 (overwrite)", [](const DataPath& p) { WriteCp932(p, "page"); }},
        {"WriteAsOneLine (rewrite)", [](const DataPath& p) { WriteAsOneLine(p, "line"); }},
        {"CreateIfMissing", [](const DataPath& p) { CreateIfMissing(p); }},
        {"ReplaceFileAtomically", [](const DataPath& p) { ReplaceFileAtomically(p, "bytes"); }},
        {"LockedFile Overwrite", [](const DataPath& p) { LockedFile(p, LockedFile::Mode::Overwrite).Write("x"); }},
    };
    return paths;
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// The umask a pupil's account usually has, for the length of a test.
class Umask022 : public ::testing::Test {
protected:
    void SetUp() override { saved_ = ::umask(022); }
    void TearDown() override { ::umask(saved_); }
    mode_t saved_ = 0;
    fakes::TempFolder folder_;
};

using CreatedModes = Umask022;

TEST_F(CreatedModes, FilesFollowTheirFolderWhateverTheUmask) {
    struct Case {
        mode_t folderMode;
        mode_t fileMode;
    };
    // A class's setgid folder its group may write; one only its owner may write; one the world
    // may read but only the owner write.
    for (const Case c : {Case{02770, 0660}, Case{0700, 0600}, Case{0755, 0644}}) {
        std::string sub = "f";
        sub += std::to_string(c.folderMode);  // appended: GCC 12 warns falsely (-Wrestrict) on "f" + string
        folder_.MakeFolder(sub);
        ASSERT_EQ(::chmod((folder_ / sub).c_str(), c.folderMode), 0);
        // Where the test may, the folder belongs to another group: a new file must take it.
        const bool otherGroup = ::geteuid() == 0 && ::chown((folder_ / sub).c_str(), 0, 4242) == 0;
        for (const CreatePath& path : CreatePaths()) {
            const std::string relative = sub + "/" + path.name + ".dat";
            path.create(folder_.File(relative));
            const struct stat st = StatOf(folder_ / relative);
            EXPECT_EQ(st.st_mode & 07777, c.fileMode)
                << path.name << " in a folder of mode " << std::oct << c.folderMode;
            if (otherGroup && (c.folderMode & S_ISGID)) {
                EXPECT_EQ(st.st_gid, 4242u) << path.name;
            }
        }
    }
}

TEST_F(CreatedModes, AFileThatStoodThereKeepsItsMode) {
    folder_.MakeFolder("class");
    ASSERT_EQ(::chmod((folder_ / "class").c_str(), 02777), 0);
    for (const CreatePath& path : CreatePaths()) {
        if (std::string(path.name) == "ReplaceFileAtomically") continue;  // replaces the file, by design
        const std::string relative = std::string("class/") + path.name + ".dat";
        folder_.WriteBytes(relative, "\r\n");
        ASSERT_EQ(::chmod((folder_ / relative).c_str(), 0604), 0);
        path.create(folder_.File(relative));
        EXPECT_EQ(StatOf(folder_ / relative).st_mode & 07777, 0604u) << path.name;
    }
}

}  // namespace
