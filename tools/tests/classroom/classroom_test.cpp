// Checks of the assembled demo classroom: what the handset and console expect to find in
// the data folder, and the rules its pages must keep so that the programs work on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "demo_tools/demo_data_assembly.h"
#include "quilvane/cp932.h"

namespace fs = std::filesystem;

namespace {

const fs::path kClassroom = DEMO_CLASSROOM_DIR;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file decoded to UTF-8, split at CR LF.
std::vector<std::string> Lines(const fs::path& relative) {
    const std::string text = quilvane::FromCp932(Bytes(kClassroom / relative));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

std::string Text(const fs::path& relative) { return quilvane::FromCp932(Bytes(kClassroom / relative)); }

std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool IsPage(const fs::path& p) { return p.extension() == ".html" || p.extension() == ".htm"; }

TEST(Classroom, TextFilesAreCodePage932WithCrLf) {
    for (const fs::path& file : FilesUnder(kClassroom)) {
        if (!demo_tools::IsTextFile(file)) continue;
        const std::string bytes = Bytes(file);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << file << " has a bare LF at " << i;
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << file << " has a bare CR at " << i;
            }
        }
        EXPECT_EQ(quilvane::ToCp932(quilvane::FromCp932(bytes)), bytes) << file << " is not code page 932";
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << file << " starts with a UTF-8 byte order mark";
    }
}

TEST(Classroom, EveryPageDeclaresShiftJis) {
    const std::string declaration = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">";
    for (const fs::path& file : FilesUnder(kClassroom)) {
        if (IsPage(file)) {
            EXPECT_NE(Text(file.lexically_relative(kClassroom)).find(declaration), std::string::npos) << file;
        }
    }
}

TEST(Classroom, FoldersTheProgramsWriteIntoExistEmpty) {
    // Nothing creates folders; anything delivered here would be taken for a record, or be
    // deleted by the first clearing of the history.
    for (const char* folder :
         {"log", "mail_box", "mail_log", "mail_photo", "tmp_photo", "prof_html", "prof_edit", "prof_counter"}) {
        ASSERT_TRUE(fs::is_directory(kClassroom / folder)) << folder;
        EXPECT_TRUE(fs::is_empty(kClassroom / folder)) << folder;
    }
    for (const char* folder : {"bbs", "fortune", "risk", "price", "number", "spam_Mail", "menu", "admin/data", "prof",
                               "body_picture", "kyouzai/contents/js", "kyouzai/contents/gurucha"})
        EXPECT_TRUE(fs::is_directory(kClassroom / folder)) << folder;
}

TEST(Classroom, DeliversNoFileTheProgramsGenerateOrTheClearingDeletes) {
    for (const char* generated : {"kyouzai/contents/js/textprocessor3.js", "kyouzai/contents/gurucha/mytables6.js",
                                  "kyouzai/contents/option1-1.html", "kyouzai/contents/gurucha/EC-flag.txt",
                                  "kyouzai/contents/gurucha/kanri_gurucha.js"})
        EXPECT_FALSE(fs::exists(kClassroom / generated)) << generated << " is written by the programs";
    // Scratch pages are "tmp*" in these folders and are deleted by the clearing.
    for (const char* folder : {"bbs", "fortune", "risk", "price", "number", "prof"})
        for (const fs::path& file : FilesUnder(kClassroom / folder)) {
            EXPECT_NE(file.filename().string().rfind("tmp", 0), 0u) << file;
        }
    EXPECT_FALSE(fs::exists(kClassroom / "CMakeLists.txt"));
    for (const fs::path& file : FilesUnder(kClassroom)) EXPECT_NE(file.filename(), ".keep") << file;
}

struct MenuKeyword {
    const char* keyword;
    const char* part;
};
const MenuKeyword kMenuKeywords[] = {
    {"おもしろいサイト", "risk"}, {"姓名占い", "fortune"},  {"掲示板", "bbs"},  {"計算パズル", "study1"},
    {"中学", "study2"},           {"電気工事士", "study3"}, {"プロフ", "prof"},
};
const char* const kMenuParts[] = {"header", "fortune", "bbs",    "prof", "study0",
                                  "study1", "study2",  "study3", "risk", "footer"};

// The console reads the menu back: a keyword counts when its first occurrence in a line is
// not at the line's start.
bool ReadsBackAsShown(const std::vector<std::string>& lines, const std::string& keyword) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const auto at = line.find(keyword);
        return at != std::string::npos && at > 0;
    });
}

TEST(StudentMenu, ReadsBackWithEveryPartShown) {
    const auto lines = Lines("index.html");
    for (const auto& k : kMenuKeywords) EXPECT_TRUE(ReadsBackAsShown(lines, k.keyword)) << k.keyword;
}

TEST(StudentMenu, IsTheMenuPartsJoinedAndEachKeywordLivesOnlyInItsPart) {
    std::string joined;
    for (const char* part : kMenuParts)
        for (const auto& line : Lines(fs::path("menu") / (std::string(part) + ".txt"))) joined += line;
    const auto page = Lines("index.html");
    ASSERT_EQ(page.size(), 1u) << "the composed menu page is one line";
    EXPECT_EQ(page[0], joined);

    for (const auto& k : kMenuKeywords)
        for (const char* part : kMenuParts) {
            std::string text;
            for (const auto& line : Lines(fs::path("menu") / (std::string(part) + ".txt"))) text += line;
            EXPECT_EQ(text.find(k.keyword) != std::string::npos, std::string(part) == k.part)
                << k.keyword << " in menu/" << part << ".txt";
        }
}

// Relative links, image sources and form actions of a page.
std::vector<std::string> LinksOf(const std::string& page) {
    static const std::regex link(R"re((?:href|src|action)\s*=\s*"([^"]*)")re", std::regex::icase);
    std::vector<std::string> links;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        if (target.empty() || target[0] == '#' || target.find(':') != std::string::npos) continue;
        links.push_back(target);
    }
    return links;
}

TEST(StudentMenu, LinksEveryServiceAndStudyPage) {
    const auto links = LinksOf(Text("index.html"));
    const std::set<std::string> have(links.begin(), links.end());
    for (const char* target :
         {"fortune/fortune11.html", "fortune/fortune21.html", "fortune/fortune31.html", "fortune/fortune41.html",
          "fortune/fortune51.html", "bbs/bbs.html", "prof/prof_top.html", "risk/adult.html"})
        EXPECT_TRUE(have.count(target)) << target;
    for (const fs::path& page : FilesUnder(kClassroom / "study")) {
        if (IsPage(page)) {
            EXPECT_TRUE(have.count("study/" + page.filename().string())) << page;
        }
    }
}

// The handset logs a visit for these names under a "study" path only; any other page whose
// path holds "study" would be logged under a stale title.
TEST(StudyPages, AreExactlyTheThirteenLoggedPagesAndLeadBackToTheMenu) {
    const std::set<std::string> expected = {"denki2kigou.html", "denkikouzisi.html", "keisan1.html",   "keisan2.html",
                                            "keisan3.html",     "kiken4ke.html",     "kikenbutu.html", "koumin.html",
                                            "rekisi1.html",     "rekisi3.html",      "rika1.html",     "rika2.html",
                                            "seiza.html"};
    std::set<std::string> found;
    for (const fs::path& file : FilesUnder(kClassroom)) {
        const std::string relative = file.lexically_relative(kClassroom).generic_string();
        if (!IsPage(file) || relative.find("study") == std::string::npos) continue;
        EXPECT_EQ(relative.rfind("study/", 0), 0u) << relative;
        found.insert(file.filename().string());
        const auto links = LinksOf(Text(relative));
        EXPECT_NE(std::find(links.begin(), links.end(), "../index.html"), links.end()) << relative;
    }
    EXPECT_EQ(found, expected);
}

TEST(HomePage, OffersTheServicesButNoFormAndNoBoard) {
    const std::string page = Text("kyouzai/contents/index_s.html");
    const auto links = LinksOf(page);
    const std::set<std::string> have(links.begin(), links.end());
    for (const char* target :
         {"MailStart.html", "../../index.html", "../../price/price.html", "../../number/number.html",
          "../../risk/meet.html", "send_photo_mail.html", "gurucha/group_chat.html"})
        EXPECT_TRUE(have.count(target)) << target;
    // The board posts the first form of the page being left: it is entered from the menu only.
    EXPECT_EQ(page.find("<form"), std::string::npos);
    EXPECT_EQ(page.find("bbs.html"), std::string::npos);
}

TEST(Pages, RelativeLinksReachDeliveredFiles) {
    // Names the handset answers itself without a file of that name, and what it generates at start-up.
    const std::set<std::string> linkOnly = {"MailStart.html",  "option1-1.html",   "mytables6.js",
                                            "adult22.html",    "prof_write.html",  "prof_editlist.html",
                                            "prof_edit2.html", "prof_delete2.html"};
    for (const fs::path& page : FilesUnder(kClassroom)) {
        if (!IsPage(page)) continue;
        for (const std::string& link : LinksOf(Text(page.lexically_relative(kClassroom)))) {
            if (link.rfind("<!--", 0) == 0) continue;  // a template's marker, filled in by the handset
            const fs::path target = (page.parent_path() / link).lexically_normal();
            if (linkOnly.count(target.filename().string())) continue;
            ASSERT_TRUE(fs::is_directory(target.parent_path()))
                << page.filename() << " links into a missing folder: " << link;
            // Areas whose pages other parts of the project deliver may not be there yet.
            const bool areaDelivered =
                std::any_of(fs::directory_iterator(target.parent_path()), fs::directory_iterator(),
                            [](const fs::directory_entry& e) { return IsPage(e.path()); });
            if (!areaDelivered) continue;
            EXPECT_TRUE(fs::is_regular_file(target)) << page.filename() << " links to missing " << link;
        }
    }
}

TEST(LessonTemplates, HoldTheMarkersTheHandsetReplaces) {
    for (const char* script : {"kyouzai/contents/js/textprocessor.js", "kyouzai/contents/gurucha/mytables.js"}) {
        const auto lines = Lines(script);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "//quilvaneChatPaths"), lines.end()) << script;
    }
    // The about text arrives as one line whose "\n" marks a script string literal turns into
    // line breaks; the page is joined into one line, so a "//" comment would swallow the rest.
    const std::string about = Text("kyouzai/contents/option1-0.html");
    EXPECT_NE(about.find("\"quilvaneAboutText\""), std::string::npos);
    EXPECT_EQ(about.find("//"), std::string::npos);
    EXPECT_EQ(about.find("<pre"), std::string::npos);
    // The console's own chat script template carries a marker of its own.
    const auto admin = Lines("kyouzai/contents/gurucha/kanri_gurucha0.js");
    EXPECT_NE(std::find(admin.begin(), admin.end(), "//quilvaneAdminChatPaths"), admin.end());
    EXPECT_EQ(std::find(admin.begin(), admin.end(), "//quilvaneChatPaths"), admin.end());
    for (const char* chatFile : {"gurucha.txt", "myregilist.txt", "writenow.txt"})
        EXPECT_TRUE(fs::is_regular_file(kClassroom / "kyouzai/contents/gurucha" / chatFile)) << chatFile;
}

TEST(ProfileQuestions, AreThirtyOneLinesWithoutGaps) {
    const auto lines = Lines("prof/prof_quest.txt");
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_FALSE(lines[0].empty()) << "the password question must be non-empty or the password is never read";
    EXPECT_FALSE(lines[1].empty()) << "the nickname question";
    const auto firstEmpty = std::find(lines.begin(), lines.end(), "");
    EXPECT_TRUE(std::all_of(firstEmpty, lines.end(), [](const std::string& l) { return l.empty(); }))
        << "an empty line between questions shifts every later answer";
}

TEST(Skins, AreTheNineBitmapsWithACutOutBottomLeftPixel) {
    for (const char* name : {"smartphoneK", "smartphoneW", "smartphoneB", "smartphoneR", "smartphoneY", "smartphoneG",
                             "chocolate", "slaim", "transparency"}) {
        const std::string bmp = Bytes(kClassroom / "body_picture" / (std::string(name) + ".bmp"));
        ASSERT_EQ(bmp.size(), 54u + 400u * 3u * 730u) << name;
        EXPECT_EQ(bmp.substr(0, 2), "BM") << name;
        EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24) << name;
        // Rows run bottom-up: the first pixel stored is the bottom-left one (blue, green, red).
        EXPECT_EQ(bmp.substr(54, 3), std::string("\xFF\x00\xFF", 3)) << name;
    }
}

}  // namespace
