#include "quilvane/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "quilvane/errors.h"
#include "quilvane/file_search.h"
#include "quilvane/paths.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using quilvane::DataFolder;
using quilvane::kLargestLoadedPicture;
using quilvane::kLargestPagePicture;

TEST(DataFolder, PathsStayBelowTheFolder) {
    const DataFolder data("/classroom/data");
    EXPECT_EQ(data.Root(), "/classroom/data/");
    EXPECT_EQ(data.At("log/log_PC01.dat").Full(), "/classroom/data/log/log_PC01.dat");
    EXPECT_EQ(data.At("prof\\illustration\\a.jpg").Relative(), "prof/illustration/a.jpg");
    EXPECT_EQ(data.At("mail_box/").Relative(), "mail_box");
    EXPECT_EQ(data.At("").Full(), "/classroom/data/");
    EXPECT_EQ((data.At("mail_box") / "log_PC02.dat").Name(), "log_PC02.dat");
    EXPECT_EQ(data.At("mail_box/log_PC02.dat").Folder().Relative(), "mail_box");
    for (const char* climbing : {"../x", "a/../b", "/etc/passwd", "a//b", ".", "a/./b", "..\\x"})
        EXPECT_THROW(data.At(climbing), quilvane::IoError) << climbing;
    EXPECT_THROW(data.At("mail_box") / "..", quilvane::IoError);
}

// A name a listing found is one entry of its folder whatever it holds: "\" with dots between
// is no way out of the folder nor into another one.
TEST(DataFolder, AListedNameIsOneEntryOfItsFolder) {
    fakes::TempFolder folder;
    folder.MakeFolder("data/log");
    for (const char* name : {"log_..\\..\\x.dat", "a\\b.dat", "log_.\\\\x.dat"}) {
        fakes::TempFolder::PutBytes(folder / ("data/log/" + std::string(name)), std::string(name) + "\r\n");
        const quilvane::DataPath entry = DataFolder(folder / "data").At("log").Entry(name);
        EXPECT_EQ(entry.Name(), name);
        EXPECT_EQ(entry.Folder().Relative(), "log");
        EXPECT_EQ(quilvane::ReadLines(entry, quilvane::FileKind::Records), std::vector<std::string>{name});
    }
    for (const char* notAName : {"", ".", "..", "a/b"})
        EXPECT_THROW(DataFolder("/classroom/data").At("log").Entry(notAName), quilvane::IoError) << notAName;
}

// A link planted anywhere on a file's way is never followed, whether it stands for the file or
// for a folder above it, and whether its target exists or not.
TEST(DataFolder, ALinkOnTheWayIsNeverFollowed) {
    fakes::TempFolder folder;
    folder.WriteBytes("outside/secret.dat", "secret\r\n");
    folder.MakeFolder("data/log");
    const DataFolder data(folder / "data");
    fs::create_symlink(folder / "outside/secret.dat", folder / "data/log/log_PC01.dat");
    fs::create_directory_symlink(folder / "outside", folder / "data/mail_box");
    fs::create_symlink(folder / "nowhere.dat", folder / "data/log/log_PC02.dat");
    for (const char* planted : {"log/log_PC01.dat", "mail_box/secret.dat", "log/log_PC02.dat"}) {
        const quilvane::DataPath file = data.At(planted);
        EXPECT_THROW(quilvane::ReadBytes(file, quilvane::FileKind::Records), quilvane::LinkRefused) << planted;
        EXPECT_THROW(quilvane::AppendLine(file, "x"), quilvane::LinkRefused) << planted;
        EXPECT_THROW(quilvane::AppendLineCreating(file, "x"), quilvane::LinkRefused) << planted;
        EXPECT_THROW(quilvane::WriteAsOneLine(file, "x"), quilvane::LinkRefused) << planted;
        EXPECT_FALSE(quilvane::AppendLineIfPresent(file, "x")) << planted;
        EXPECT_FALSE(quilvane::FileExists(file)) << planted;
    }
    EXPECT_TRUE(quilvane::FindFiles(data.At("log"), "*.dat").empty());
    EXPECT_TRUE(quilvane::FindFiles(data.At("mail_box"), "*.*").empty());
    EXPECT_EQ(folder.ReadBytes("outside/secret.dat"), "secret\r\n");
    EXPECT_FALSE(folder.Exists("nowhere.dat"));
}

// A folder held open for a request reads its own files from itself, by the same rules as any
// path: a link or a pipe in a file's place is no file, a linked folder is not entered, and a
// path that is not directly in the folder (a subfolder, a folder whose name it begins with)
// is read where it stands, never as the held folder's file of the same name.
TEST(DataFolder, AHeldFolderReadsOnlyItsOwnFilesFromItself) {
    fakes::TempFolder folder;
    folder.WriteBytes("outside/x.dat", "secret\r\n");
    folder.WriteBytes("data/prof_edit/x.dat", "own\r\n");
    folder.WriteBytes("data/prof_edit/sub/x.dat", "sub\r\n");
    folder.WriteBytes("data/prof_edit2/x.dat", "sibling\r\n");
    folder.WriteBytes("data/top.dat", "top\r\n");
    fs::create_symlink(folder / "outside/x.dat", folder / "data/prof_edit/link.dat");
    fs::create_directory_symlink(folder / "outside", folder / "data/mail_box");
    ASSERT_EQ(::mkfifo((folder / "data/prof_edit/pipe.dat").c_str(), 0666), 0);
    const DataFolder data(folder / "data");
    const struct {
        const char* held;
        const char* file;
        const char* text;  // nullptr: no file there
    } cases[] = {
        {"prof_edit", "prof_edit/x.dat", "own"},
        {"prof_edit", "prof_edit/sub/x.dat", "sub"},
        {"prof_edit", "prof_edit2/x.dat", "sibling"},
        {"prof_edit", "prof_edit/link.dat", nullptr},
        {"prof_edit", "prof_edit/pipe.dat", nullptr},
        {"prof_edit", "prof_edit/missing.dat", nullptr},
        {"", "top.dat", "top"},
        {"", "prof_edit/x.dat", "own"},
        {"mail_box", "mail_box/x.dat", nullptr},
        {"missing", "missing/x.dat", nullptr},
    };
    for (const auto& c : cases) {
        const quilvane::HeldFolder held(data.At(c.held));
        const quilvane::DataPath file = data.At(c.file);
        const auto lines = quilvane::ReadLinesIfPresent(held, file, quilvane::FileKind::Records);
        if (c.text) {
            EXPECT_EQ(lines, std::vector<std::string>{c.text}) << c.file;
            EXPECT_EQ(quilvane::ReadLines(held, file, quilvane::FileKind::Records), std::vector<std::string>{c.text})
                << c.file;
        } else {
            EXPECT_FALSE(lines) << c.file;
            EXPECT_THROW(quilvane::ReadLines(held, file, quilvane::FileKind::Records), quilvane::IoError) << c.file;
        }
        EXPECT_EQ(held.FactsOf(file).has_value(), quilvane::FactsOf(file).has_value()) << c.file;
    }
    const quilvane::HeldFolder linked(data.At("mail_box"));
    EXPECT_THROW(quilvane::ReadLines(linked, data.At("mail_box/x.dat"), quilvane::FileKind::Records),
                 quilvane::LinkRefused);
    EXPECT_TRUE(quilvane::FindFiles(linked, "*.*").empty());
    const quilvane::HeldFolder records(data.At("prof_edit"));
    EXPECT_THROW(quilvane::ReadLines(records, data.At("prof_edit/link.dat"), quilvane::FileKind::Records),
                 quilvane::LinkRefused);
    EXPECT_EQ(records.FactsOf(data.At("prof_edit/link.dat"))->kind, quilvane::EntryFacts::Kind::Link);
    EXPECT_EQ(quilvane::FindFiles(records, "*.dat"), (std::vector<std::string>{"x.dat"}));
    EXPECT_EQ(folder.ReadBytes("outside/x.dat"), "secret\r\n");
}

// What a page may show: a regular file inside the folder, as the browser would read the text
// (every "\" a "/", dots resolved, links followed).
TEST(DataFolder, APictureIsARegularFileInsideTheFolder) {
    fakes::TempFolder folder;
    folder.WriteBytes("outside.jpg", "JPEG");
    folder.WriteBytes("data/prof/illustration/illustration03.jpg", "JPEG");
    folder.MakeFolder("data/mail_photo");
    fs::create_symlink(folder / "data/prof/illustration/illustration03.jpg", folder / "data/mail_photo/in.jpg");
    fs::create_symlink(folder / "outside.jpg", folder / "data/mail_photo/out.jpg");
    ASSERT_EQ(::mkfifo((folder / "data/mail_photo/pipe.jpg").c_str(), 0666), 0);
    // Sparse files at the bounds: the largest page picture, one byte more, a skin-sized bitmap
    // and a 64 GB file.
    const std::pair<const char*, std::uint64_t> sized[] = {{"data/mail_photo/largest.jpg", kLargestPagePicture},
                                                           {"data/mail_photo/larger.jpg", kLargestPagePicture + 1},
                                                           {"data/body_picture/skin.bmp", kLargestLoadedPicture},
                                                           {"data/mail_photo/huge.jpg", 64ull << 30}};
    for (const auto& [name, size] : sized) {
        folder.WriteBytes(name, "");
        ASSERT_EQ(::truncate((folder / name).c_str(), static_cast<off_t>(size)), 0) << name;
    }
    const DataFolder data(folder / "data");
    const struct {
        const char* line;
        const char* shown;  // relative to the data folder; nullptr: no picture
    } cases[] = {
        {"prof/illustration/illustration03.jpg", "prof/illustration/illustration03.jpg"},
        {"prof\\illustration\\illustration03.jpg", "prof/illustration/illustration03.jpg"},
        {"mail_photo/../prof/illustration/illustration03.jpg", "prof/illustration/illustration03.jpg"},
        {"mail_photo/in.jpg", "mail_photo/in.jpg"},
        {"mail_photo/out.jpg", nullptr},
        {"../outside.jpg", nullptr},
        {"mail_photo\\..\\..\\outside.jpg", nullptr},
        {"/dev/zero", nullptr},
        {"../../../../../../../../dev/zero", nullptr},
        {"mail_photo/pipe.jpg", nullptr},
        {"prof", nullptr},
        {"prof/illustration/missing.jpg", nullptr},
        {"", nullptr},
        {"mail_photo/largest.jpg", "mail_photo/largest.jpg"},
        {"mail_photo/larger.jpg", nullptr},
        {"body_picture/skin.bmp", nullptr},
        {"mail_photo/huge.jpg", nullptr},
    };
    for (const auto& c : cases) {
        const auto url = data.PictureUrl(c.line);
        if (c.shown)
            EXPECT_EQ(url, quilvane::FileUrl(folder / "data/" + c.shown)) << c.line;
        else
            EXPECT_FALSE(url) << c.line << " -> " << *url;
    }
    EXPECT_THROW(data.LoadablePicture("mail_photo/pipe.jpg"), quilvane::IoError);
    EXPECT_EQ(data.LoadablePicture("mail_photo/in.jpg"), folder / "data/mail_photo/in.jpg");
    // The handset loads skins itself: larger than a page's picture, but no 64 GB.
    EXPECT_EQ(data.LoadablePicture("body_picture/skin.bmp"), folder / "data/body_picture/skin.bmp");
    try {
        data.LoadablePicture("mail_photo/huge.jpg");
        ADD_FAILURE() << "a 64 GB picture was to be loaded";
    } catch (const quilvane::IoError& e) {
        EXPECT_NE(std::string(e.what()).find(folder / "data/mail_photo/huge.jpg"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("4 MB"), std::string::npos) << e.what();
    }
}

}  // namespace
