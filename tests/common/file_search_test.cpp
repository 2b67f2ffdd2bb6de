/*
 * Tests FindFiles, FindFilesInAnyOrder and RemoveFile against real temporary folders.
 * FindFilesTest fills a folder with names of mixed case, extra dots, no extension, a leading dot
 * and a multi-byte stem, plus a subfolder named "sub.dat". Table-driven cases then check
 * case-blind DOS-style wildcards, the order of the returned names, and that folders never appear.
 * Further tests cover a missing folder and folders that cannot be listed while a
 * fakes::OtherAccount is in scope. The last tests cover RemoveFile's refusals for folders,
 * read-only files and files held under a LockedFile.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "quilvane/errors.h"
#include "quilvane/file_search.h"
#include "quilvane/locked_file.h"
#include "other_account.h"
#include "temp_folder.h"

using namespace quilvane;

namespace {

class FindFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ".hidden" shows that "*" hides nothing. "090503PC0190507PC02.dat" shares its start with
        // "090503PC01.dat" for the prefix pattern.
        for (const char* name : {"log_PC02.dat", "log_pc01.dat", "Log_PC03.DAT", "readme", "a.b.html", ".hidden",
                                 "090503PC01.dat", "090503PC0190507PC02.dat", "\xE5\x86\x99.jpg"})
            fakes::TempFolder::PutBytes(folder / name, "");
        // "sub.dat" would match "*", "*.*" and "*.dat" by name, but it is in no expected list, so
        // only files are returned.
        std::filesystem::create_directory(folder / "sub.dat");
    }
    fakes::TempFolder folder;
};

// The expected lists are sorted without regard to case, with the high-byte name after all ASCII
// names: log_pc01, log_PC02, Log_PC03. "log_PC0?" finds nothing because the names go on past the
// "?".
TEST_F(FindFilesTest, MatchesDosStyleWildcardsIgnoringCase) {
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"log_*.dat", {"log_pc01.dat", "log_PC02.dat", "Log_PC03.DAT"}},
        {"LOG_PC0?.DAT", {"log_pc01.dat", "log_PC02.dat", "Log_PC03.DAT"}},
        {"*.*",
         {".hidden", "090503PC01.dat", "090503PC0190507PC02.dat", "a.b.html", "log_pc01.dat", "log_PC02.dat",
          "Log_PC03.DAT", "readme", "\xE5\x86\x99.jpg"}},
        {"*",
         {".hidden", "090503PC01.dat", "090503PC0190507PC02.dat", "a.b.html", "log_pc01.dat", "log_PC02.dat",
          "Log_PC03.DAT", "readme", "\xE5\x86\x99.jpg"}},
        {"readme.*", {"readme"}},  // a trailing ".*" also matches no extension
        {"*.html", {"a.b.html"}},
        {"090503PC01*.dat", {"090503PC01.dat", "090503PC0190507PC02.dat"}},
        {"?.jpg", {"\xE5\x86\x99.jpg"}},  // "?" is one character, not one byte
        {"log_PC0?", {}},
        {"*.txt", {}},
    };
    // At("") names the folder itself, so the pattern applies to its entries.
    for (const auto& c : cases) EXPECT_EQ(FindFiles(folder.Data().At(""), c.pattern), c.names) << c.pattern;
}

// A pattern that only fixes the end of a name ("*.dat") is matched by the name's last bytes;
// it must find what the wildcard finds, and in any order the same names.
TEST(FindFiles, AFixedEndingMatchesAsTheWildcardDoes) {
    // ".dat" is all ending, "xdat" lacks the dot, "x.dat.bak" ends otherwise, and "\xE3.dat" has a
    // lone high byte. "y.dat" is a folder and must never be listed.
    fakes::TempFolder folder;
    for (const char* name : {".dat", "x.DAT", "x.dat.bak", "xdat", "x.da", "\xE3.dat", "\xE5\x86\x99.dat", "dat"})
        fakes::TempFolder::PutBytes(folder / name, "");
    std::filesystem::create_directory(folder / "y.dat");
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.dat", {".dat", "x.DAT", "\xE3.dat", "\xE5\x86\x99.dat"}},
        {"*.DaT", {".dat", "x.DAT", "\xE3.dat", "\xE5\x86\x99.dat"}},
        {"*dat", {".dat", "dat", "x.DAT", "xdat", "\xE3.dat", "\xE5\x86\x99.dat"}},
        {"*\x86\x99.dat", {}},  // not a whole character: the wildcard's judgement
        {"*\xE5\x86\x99.dat", {"\xE5\x86\x99.dat"}},
        {"*.dat.bak", {"x.dat.bak"}},
        {"*.ta", {}},
    };
    // Both functions run on every pattern. The any-order result is compared after sorting both
    // sides. For "*\x86\x99.dat", a plain byte-suffix test would accept the three-byte name, yet
    // both calls must return nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(FindFiles(folder.Data().At(""), c.pattern), c.names) << c.pattern;
        std::vector<std::string> anyOrder = FindFilesInAnyOrder(folder.Data().At(""), c.pattern);
        std::sort(anyOrder.begin(), anyOrder.end());
        std::vector<std::string> expected = c.names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(anyOrder, expected) << c.pattern;
    }
}

// Names equal apart from case fall back to byte order. "LOG_PC01.dat" comes first because 'L'
// (0x4C) sorts below 'l' (0x6C).
TEST_F(FindFilesTest, NamesThatDifferOnlyInCaseKeepAStableOrder) {
    fakes::TempFolder::PutBytes(folder / "LOG_PC01.dat", "");
    EXPECT_EQ(FindFiles(folder.Data().At(""), "log_pc01.*"),
              (std::vector<std::string>{"LOG_PC01.dat", "log_pc01.dat"}));
}

// View files of one profile share their first sixteen characters and differ only after them.
TEST(FindFiles, NamesAlikeInTheirFirstSixteenCharactersAreOrderedByTheRest) {
    // '.' (0x2E) sorts below '7', so "090503PC0109050.dat" leads. The bare sixteen-character name
    // precedes longer ones, and PC01, pc02, PC03 are ordered without case.
    fakes::TempFolder folder;
    for (const char* name : {"090503PC01090507PC03.dat", "090503PC01090507pc02.dat", "090503PC01090507",
                             "090503PC01090507PC01.dat", "090503PC0109050.dat"})
        fakes::TempFolder::PutBytes(folder / name, "");
    EXPECT_EQ(FindFiles(folder.Data().At(""), "*"),
              (std::vector<std::string>{"090503PC0109050.dat", "090503PC01090507", "090503PC01090507PC01.dat",
                                        "090503PC01090507pc02.dat", "090503PC01090507PC03.dat"}));
}

// An absent folder counts as empty even with Unlistable::Fails, unlike the unlistable folders
// below.
TEST(FindFiles, MissingFolderGivesNoNames) {
    EXPECT_TRUE(FindFiles(DataFolder("/nonexistent/quilvane/folder").At(""), "*.*").empty());
    EXPECT_TRUE(FindFiles(DataFolder("/nonexistent/quilvane/folder").At(""), "*.*", Unlistable::Fails).empty());
}

// A folder that stands there but cannot be listed is no empty folder to a search that asks:
// one without read permission (a pupil's own folder in a class folder's place) and a link in a
// folder's place each fail by name with their errno.
TEST(FindFiles, AFolderItCannotListFailsWhenAsked) {
    const struct {
        const char* label;
        void (*plant)(const std::string& path);
        int error;
    } cases[] = {
        {"unreadable", [](const std::string& path) { ::chmod(path.c_str(), 0333); }, EACCES},
        {"a link",
         [](const std::string& path) {
             std::filesystem::remove_all(path);
             std::filesystem::create_directory_symlink("/etc", path);
         },
         ELOOP},
    };
    // The root is opened to everyone so that the other account can reach "log". Mode 0333 leaves
    // write and search but no read, giving EACCES. A directory link in the folder's place gives
    // ELOOP.
    for (const auto& c : cases) {
        fakes::TempFolder root;
        root.MakeFolder("log");
        fakes::TempFolder::PutBytes(root / "log/log_PC01.dat", "");
        fakes::OpenToEveryone(root.path());
        c.plant(root / "log");
        const DataPath folder = root.File("log");
        {
            const fakes::OtherAccount teacher;
            // Without Unlistable::Fails the failure reads as no names. With it, IoError carries
            // the errno and "Cannot list folder " followed by the full path.
            EXPECT_TRUE(FindFiles(folder, "*.dat").empty()) << c.label;
            try {
                FindFiles(folder, "*.dat", Unlistable::Fails);
                ADD_FAILURE() << c.label << ": listed";
            } catch (const IoError& e) {
                EXPECT_EQ(e.Error(), c.error) << c.label;
                EXPECT_NE(std::string(e.what()).find("Cannot list folder " + folder.Full()), std::string::npos)
                    << e.what();
            }
        }
        ::chmod((root / "log").c_str(), 0777);
    }
}

// The second RemoveFile on a file already gone must not throw. The folder and the 0444 file each
// throw and stay in place.
TEST(RemoveFile, RemovesFilesButNeverFoldersOrReadOnlyFilesAndSaysWhy) {
    fakes::TempFolder folder;
    const DataPath file = folder.File("log_PC01.dat");
    const DataPath readOnly = folder.File("log_PC02.dat");
    const DataPath sub = folder.File("sub");
    fakes::TempFolder::PutBytes(file, "x");
    fakes::TempFolder::PutBytes(readOnly, "x");
    chmod(readOnly.Full().c_str(), 0444);
    folder.MakeFolder("sub");

    RemoveFile(file);
    EXPECT_FALSE(folder.Exists("log_PC01.dat"));
    RemoveFile(file);  // already gone: no failure
    EXPECT_THROW(RemoveFile(sub), IoError);
    EXPECT_TRUE(std::filesystem::is_directory(sub.Full()));
    EXPECT_THROW(RemoveFile(readOnly), IoError);
    EXPECT_TRUE(folder.Exists("log_PC02.dat"));
}

TEST(RemoveFile, KeepsAFileAnotherProgramHoldsUnderItsLockAndNotOneItReleased) {
    fakes::TempFolder folder;
    const DataPath file = folder.File("log_PC01.dat");
    fakes::TempFolder::PutBytes(file, "x");
    {
        // Another open file description stands for another program reading the file.
        LockedFile reader(file, LockedFile::Mode::Read);
        // While a LockedFile in Read mode stays open, removal throws and the file remains. Once
        // the block closes it, removal succeeds.
        EXPECT_THROW(RemoveFile(file), IoError);
        EXPECT_TRUE(folder.Exists("log_PC01.dat"));
    }
    RemoveFile(file);
    EXPECT_FALSE(folder.Exists("log_PC01.dat"));
}

}  // namespace
