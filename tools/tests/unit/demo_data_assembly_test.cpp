/*
 * Tests turning the UTF-8 demo sources into the code page 932 classroom. ConvertText changes a
 * text's encoding and line breaks, or throws AssemblyError naming the file, the line and the
 * offending character. IsTextFile decides by extension which files get that treatment.
 * AssembleDemoData converts or copies each source file into the target, and on failure leaves
 * neither the target nor a data.partial folder behind. The fixture builds each source tree under a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "demo_tools/demo_data_assembly.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using demo_tools::AssembleDemoData;
using demo_tools::AssemblyError;
using demo_tools::ConvertText;
using demo_tools::IsTextFile;

namespace {

TEST(ConvertText, TurnsUtf8WithLfIntoCodePage932WithCrLf) {
    struct Case {
        std::string utf8, cp932;
    };
    const Case cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},  // already CR LF: not doubled
        {"a\nb", "a\r\nb"},            // last line without a break keeps none
        {"\n\n", "\r\n\r\n"},          // empty lines stay
        {"あ漢\n", "\x82\xA0\x8A\xBF\r\n"},
        {"計算パズル\u3000入門編", "\x8C\x76\x8E\x5A\x83\x70\x83\x59\x83\x8B\x81\x40\x93\xFC\x96\xE5\x95\xD2"},
        {"中学校歴史（古代～江戸）",
         "\x92\x86\x8A\x77\x8D\x5A\x97\xF0\x8E\x6A\x81\x69\x8C\xC3\x91\xE3\x81\x60\x8D\x5D\x8C\xCB\x81\x6A"},
        {"", ""},
    };
    // The second argument names the file only for error messages; none of these cases throws.
    for (const auto& c : cases) EXPECT_EQ(ConvertText(c.utf8, "x.txt"), c.cp932) << c.utf8;
}

TEST(ConvertText, RefusesACharacterCodePage932CannotHoldAndSaysWhere) {
    const std::pair<std::string, std::string> cases[] = {
        {"ok\nprice 5\u20AC\n", "U+20AC"},          // euro sign
        {"ok\nok\n\xF0\x9F\x98\x80\n", "U+1F600"},  // emoji
        {"ok\n\xFF\xFE\n", "not valid UTF-8"},
    };
    // Each message must carry the given file name followed by a colon, and must name the character
    // as U+ and its code point, or say that the bytes are not valid UTF-8.
    for (const auto& [text, expected] : cases) {
        try {
            ConvertText(text, "menu/header.txt");
            ADD_FAILURE() << "converted " << text;
        } catch (const AssemblyError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("menu/header.txt:"), std::string::npos) << message;
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
    }
    try {
        // The euro sign stands on the third line, so the position must read a.html:3:.
        ConvertText("one\ntwo\nthree \u20AC\n", "a.html");
    } catch (const AssemblyError& e) {
        EXPECT_NE(std::string(e.what()).find("a.html:3:"), std::string::npos) << e.what();
    }
}

TEST(IsTextFile, KnowsTheTextExtensionsInAnyCase) {
    // The extension is compared without regard to case, and only the last one counts, so
    // a.html.bak is not text.
    for (const char* name : {"a.html", "a.HTM", "q.txt", "s.js", "b.dat", "c.css", "d.csv", "e.Html"})
        EXPECT_TRUE(IsTextFile(name)) << name;
    for (const char* name : {"a.bmp", "a.jpg", "a.gif", "noextension", ".keep", "a.html.bak"})
        EXPECT_FALSE(IsTextFile(name)) << name;
}

class AssembleDemoDataTest : public ::testing::Test {
protected:
    // Only the paths are set here. The out folder is not created, so the target's parent is made
    // by the assembly itself.
    void SetUp() override {
        root_ = folder_.path();
        source_ = root_ / "data";
        target_ = root_ / "out" / "data";
    }

    // Writes in binary, so LF stays LF and the sources look like UTF-8 files with Unix line
    // breaks.
    void Put(const fs::path& relative, const std::string& bytes) {
        fs::create_directories((source_ / relative).parent_path());
        std::ofstream(source_ / relative, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fakes::TempFolder folder_;
    fs::path root_, source_, target_;
};

TEST_F(AssembleDemoDataTest, ConvertsTextCopiesOtherFilesAndKeepsEmptyFolders) {
    Put("index.html", "<p>掲示板</p>\n");
    Put("kyouzai/contents/js/textprocessor.js", "//quilvaneChatPaths\nvar a=1;\n");
    const std::string picture("\x89PNG\r\n\x1A\n\xFF\x00\n", 11);  // bytes a text conversion would spoil
    Put("prof/illustration/illustration00.jpg", picture);
    // The .keep files hold otherwise empty folders in the source; the target keeps the folders but
    // not these files.
    Put("log/.keep", "");
    Put("mail_box/.keep", "");
    // Only the top-level CMakeLists.txt is left out; one in a subfolder is copied as classroom
    // data.
    Put("CMakeLists.txt", "add_custom_target(x)\n");
    Put("menu/CMakeLists.txt", "not the build file: copied\n");

    AssembleDemoData(source_, target_);

    EXPECT_EQ(Read(target_ / "index.html"), "<p>\x8C\x66\x8E\xA6\x94\xC2</p>\r\n");
    EXPECT_EQ(Read(target_ / "kyouzai/contents/js/textprocessor.js"), "//quilvaneChatPaths\r\nvar a=1;\r\n");
    EXPECT_EQ(Read(target_ / "prof/illustration/illustration00.jpg"), picture);
    EXPECT_TRUE(fs::is_directory(target_ / "log"));
    EXPECT_TRUE(fs::is_empty(target_ / "log"));
    EXPECT_TRUE(fs::is_empty(target_ / "mail_box"));
    EXPECT_FALSE(fs::exists(target_ / "CMakeLists.txt"));
    EXPECT_TRUE(fs::exists(target_ / "menu/CMakeLists.txt"));
    EXPECT_FALSE(fs::exists(root_ / "out" / "data.partial"));
}

TEST_F(AssembleDemoDataTest, ReplacesAnEarlierClassroomWhole) {
    Put("index.html", "new\n");
    // The source has no log folder, so the old one must be gone afterwards: the target is
    // replaced, not merged.
    fs::create_directories(target_ / "log");
    std::ofstream(target_ / "log/log_PC01.dat") << "\r\n";

    AssembleDemoData(source_, target_);

    EXPECT_EQ(Read(target_ / "index.html"), "new\r\n");
    EXPECT_FALSE(fs::exists(target_ / "log"));
}

TEST_F(AssembleDemoDataTest, AFileThatCannotConvertLeavesNoClassroomBehind) {
    Put("a.html", "fine\n");
    Put("z/bad.txt", "price 5\u20AC\n");
    try {
        AssembleDemoData(source_, target_);
        FAIL() << "assembled a file code page 932 cannot hold";
    } catch (const AssemblyError& e) {
        EXPECT_NE(std::string(e.what()).find("z/bad.txt:1:"), std::string::npos) << e.what();
    }
    // Even though a.html converted, neither the target nor the partial folder may remain.
    EXPECT_FALSE(fs::exists(target_));
    EXPECT_FALSE(fs::exists(root_ / "out" / "data.partial"));
}

TEST_F(AssembleDemoDataTest, AMissingSourceIsAnError) {
    EXPECT_THROW(AssembleDemoData(root_ / "nothing", target_), AssemblyError);
}

}  // namespace
