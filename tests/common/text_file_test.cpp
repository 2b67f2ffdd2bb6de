/*
 * Tests the text file layer, which stores lines as code page 932 with CR LF and hands them back as
 * UTF-8. The cases cover line splitting, creating, appending, whole-file rewrites, atomic
 * replacement, error messages, and an append that waits on a LockedFile while its file is deleted.
 * Bytes on disk are checked through TempFolder's raw PutBytes and GetBytes.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "quilvane/errors.h"
#include "quilvane/locked_file.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

using namespace quilvane;

namespace {

// kJapanese is the UTF-8 text and kJapaneseOnDisk the bytes it must have in the file; tests check
// both directions.
const std::string kJapanese =
    "\xE3\x82\xA2\xE3\x83\x80\xE3\x83\xAB\xE3\x83\x88,\xE3\x81\xAF\xE3\x81\x84";  // アダルト,はい
const std::string kJapaneseOnDisk = "\x83\x41\x83\x5F\x83\x8B\x83\x67,\x82\xCD\x82\xA2";

// Either CR LF or LF ends a line and a last line without one still counts; empty text gives no
// line, "\r\n" one empty line.
TEST(ForEachLineIn, AcceptsEitherBreakAndALastLineWithoutOne) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\r\nb\n", {"a", "", "b"}},
        {"a\rb\r\n", {"a\rb"}},  // a lone CR is no line break
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        // The view is copied at once, as it is only handed to the callback.
        ForEachLineIn(c.text, [&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

// CreateIfMissing writes "\r\n", so ReadLines starts with an empty line before the appended ones.
TEST(TextFile, WritesCodePage932WithCrLfAndReadsItBack) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("log.dat");
    CreateIfMissing(file);
    for (const std::string& line : {kJapanese, std::string(), std::string("PC01")}) AppendLine(file, line);
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\n" + kJapaneseOnDisk + "\r\n\r\nPC01\r\n");
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"", kJapanese, "", "PC01"}));

    // WriteAsOneLine keeps a CR LF inside the text as it is and adds one CR LF at the end.
    WriteAsOneLine(file, "<p>\r\n" + kJapanese + "</p>");
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "<p>\r\n" + kJapaneseOnDisk + "</p>\r\n");
}

TEST(TextFile, RewriteReplacesALongerFileCompletely) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("page.html");
    fakes::TempFolder::PutBytes(file, std::string(5000, 'x'));
    // The 5000 old bytes must be cut off, not just partly overwritten.
    WriteAsOneLine(file, "short");
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "short\r\n");
}

// A page written over an older one: longer, shorter, then into a file not there yet.
TEST(TextFile, WriteCp932LeavesExactlyTheNewBytes) {
    fakes::TempFolder dir;
    const quilvane::DataPath path = dir.File("page.html");
    // WriteCp932 takes bytes already in code page 932 and adds no line end; the same path is
    // written longer, then shorter.
    for (const std::string& bytes :
         {std::string("first page, the longer one\r\n"), std::string("short\r\n"), std::string("\x82\xa0\r\n")}) {
        WriteCp932(path, bytes);
        EXPECT_EQ(fakes::TempFolder::GetBytes(path), bytes);
    }
    WriteCp932(dir.File("new.html"), "x");
    EXPECT_EQ(fakes::TempFolder::GetBytes(dir / "new.html"), "x");
    // It makes no folders: a missing one is an IoError.
    EXPECT_THROW(WriteCp932(dir.File("missing/page.html"), "x"), IoError);
}

TEST(TextFile, ReadsLfAndUnterminatedFilesWrittenElsewhere) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("q.txt");
    fakes::TempFolder::PutBytes(file, kJapaneseOnDisk + "\nsecond\r\nlast");
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{kJapanese, "second", "last"}));

    std::vector<std::string> seen;
    ForEachLine(file, [&](const std::string& line) { seen.push_back(line); });
    EXPECT_EQ(seen, ReadLines(file));
}

// The callback sees only the two lines there when reading began, so the lines it appends are not
// read again.
TEST(TextFile, ForEachLineMayWriteTheFileItReads) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("box.dat");
    folder.WriteText("box.dat", "one\r\ntwo\r\n");
    ForEachLine(file, [&](const std::string& line) { AppendLine(file, line + "!"); });
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"one", "two", "one!", "two!"}));
}

// Each character with no code page 932 form becomes one "?", whatever its UTF-8 length; the last
// character has one and reads back unchanged.
TEST(TextFile, UnrepresentableCharactersAreWrittenAsQuestionMarks) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("bbs.dat");
    CreateIfMissing(file);
    AppendLine(file, "smile \xF0\x9F\x98\x80 caf\xC3\xA9 \xEF\xBD\x9E");
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\nsmile ? caf? \x81\x60\r\n");
    EXPECT_EQ(ReadLines(file)[1], "smile ? caf? \xEF\xBD\x9E");
}

// True only when it created the file; an existing file keeps every byte.
TEST(TextFile, CreateIfMissingWritesExactlyCrLfAndNeverTouchesAnExistingFile) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("log_PC01.dat");
    EXPECT_TRUE(CreateIfMissing(file));
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\n");
    EXPECT_EQ(ReadLines(file), std::vector<std::string>{""});

    AppendLine(file, "record");
    EXPECT_FALSE(CreateIfMissing(file));
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\nrecord\r\n");

    EXPECT_THROW(CreateIfMissing(folder.File("no-such-folder/log.dat")), IoError);
}

// AppendLine needs the file to exist: the IoError message ends in the system's error text, and no
// file is left.
TEST(TextFile, AppendLineNeverCreatesTheFile) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("mail_box.dat");
    try {
        AppendLine(file, "x");
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + file.Full() + ": No such file or directory");
    }
    EXPECT_FALSE(FileExists(file));
}

TEST(TextFile, MissingFilesRaiseIoErrorsNamingTheFile) {
    fakes::TempFolder folder;
    const quilvane::DataPath missing = folder.File("absent.dat");
    EXPECT_THROW(ReadLines(missing), IoError);
    EXPECT_THROW(ForEachLine(missing, [](const std::string&) {}), IoError);
    EXPECT_THROW(ReadBytes(missing), IoError);
    EXPECT_THROW(WriteAsOneLine(folder.File("no-folder/x.dat"), "a"), IoError);
    try {
        ReadLines(missing);
    } catch (const IoError& e) {
        // Each reader's error names the full path of the file.
        EXPECT_NE(std::string(e.what()).find(missing.Full()), std::string::npos) << e.what();
    }
}

TEST(TextFile, ReplaceFileAtomicallyLeavesOnlyTheNewFile) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("about.html");
    fakes::TempFolder::PutBytes(file, "old content that is longer");
    ReplaceFileAtomically(file, "new\r\n");
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "new\r\n");
    std::size_t entries = 0;
    // Counts every entry in the folder, so a temporary file left behind after the rename makes
    // two.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind

    // Files the browsers of other machines read get the permissions of any new file of the
    // folder, not the private ones of a temporary file.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ReplaceFileAtomically(file, "new\r\n");
    const quilvane::DataPath plain = folder.File("plain.html");
    CreateIfMissing(plain);
    struct stat replaced {
    }, ordinary{};
    ASSERT_EQ(stat(file.Full().c_str(), &replaced), 0);
    ASSERT_EQ(stat(plain.Full().c_str(), &ordinary), 0);
    EXPECT_EQ(replaced.st_mode, ordinary.st_mode);

    EXPECT_THROW(ReplaceFileAtomically(folder.File("gone/x.html"), "x"), IoError);
}

TEST(TextFile, FileExistsIsFalseForFolders) {
    fakes::TempFolder folder;
    fakes::TempFolder::PutBytes(folder / "a.dat", "");
    EXPECT_TRUE(FileExists(folder.File("a.dat")));
    EXPECT_FALSE(FileExists(folder.File("b.dat")));
    // At("") addresses the data folder itself, which is not a file.
    EXPECT_FALSE(FileExists(folder.Data().At("")));
}

// The clearing deletes a file while an append waits for its lock: nothing is written into the
// deleted file. A machine's own file comes back holding the record; another machine's file
// counts as not there, so a mail to it is not reported as delivered.
TEST(TextFile, AnAppendThatWaitedWhileItsFileWasDeletedNeverWritesIntoTheDeletedFile) {
    // The LockedFile held for reading blocks the append; the file is unlinked while it waits, then
    // the lock is released. Its own file is made afresh as "\r\n" plus the record;
    // AppendLineIfPresent returns false and makes nothing.
    for (const bool own : {true, false}) {
        fakes::TempFolder folder;
        const DataPath file = folder.File("log_PC01.dat");
        fakes::TempFolder::PutBytes(file, "\r\nold\r\n");
        auto clearing = std::make_unique<LockedFile>(file, LockedFile::Mode::Read);
        std::future<bool> append = std::async(std::launch::async, [&] {
            if (!own) return AppendLineIfPresent(file, "new");
            AppendLineCreating(file, "new");
            return true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the append waits for the lock
        ::unlink(file.Full().c_str());
        // Dropping the lock only after the unlink lets the waiting append start against a file
        // already gone.
        clearing.reset();
        EXPECT_EQ(append.get(), own);
        if (own)
            EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\nnew\r\n");
        else
            EXPECT_FALSE(folder.Exists("log_PC01.dat"));
    }
}

}  // namespace
