// Checks of the profile site in the assembled classroom (prof/): the templates carry the
// markers the handset replaces, and every form gives the handset the elements it reads, in
// the places it reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "demo_tools/illustration_painter.h"
#include "quilvane/cp932.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProfileFolder = fs::path(DEMO_CLASSROOM_DIR) / "prof";
const std::string kName = "<!--quilvaneName-->";
const std::string kContent = "<!--quilvaneLAN-->";
const std::string kHeadline = "<!--quilvaneLAN2-->";

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page as the handset reads a template: decoded, its lines joined without separators.
std::string Joined(const std::string& name) {
    std::string text = quilvane::FromCp932(Bytes(kProfileFolder / name)), joined;
    for (char c : text)
        if (c != '\r' && c != '\n') joined += c;
    return joined;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The first form of a page: its action, and its elements in document order as the handset
// counts them, with the content marker standing where the generated inputs go.
struct FirstForm {
    std::string action;
    std::vector<std::string> elements;  // the tag ("<input ...>") or the marker itself
};

FirstForm FirstFormOf(const std::string& page) {
    FirstForm form;
    const auto start = page.find("<form");
    if (start == std::string::npos) return form;
    const auto headEnd = page.find('>', start);
    static const std::regex action(R"re(action="([^"]*)")re");
    std::smatch m;
    const std::string head = page.substr(start, headEnd - start + 1);
    if (std::regex_search(head, m, action)) form.action = m[1];
    const std::string body = page.substr(headEnd + 1, page.find("</form>", headEnd) - headEnd - 1);
    static const std::regex element(R"re(<(?:input|select|textarea|button)\b[^>]*>|<!--quilvaneLAN-->)re");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), element); it != std::sregex_iterator(); ++it)
        form.elements.push_back(it->str());
    return form;
}

bool IsTextInput(const std::string& tag) {
    return tag.rfind("<input", 0) == 0 && tag.find("type=\"text\"") != std::string::npos;
}
bool IsSubmit(const std::string& tag) { return tag.find("type=\"submit\"") != std::string::npos; }

struct TemplateMarkers {
    const char* name;
    int names, contents, headlines;
};

// Each marker the handset replaces in a template, and how often it stands there.
const TemplateMarkers kTemplates[] = {
    {"prof_new2.html", 1, 1, 0},       {"prof_new3.html", 1, 1, 0},    {"prof_data.html", 1, 1, 0},
    {"prof_list.html", 0, 1, 0},       {"prof_best.html", 0, 1, 0},    {"prof_search2.html", 0, 1, 1},
    {"prof_deletelist.html", 0, 1, 0}, {"prof_edit3.html", 1, 1, 0},   {"prof_edit4.html", 1, 1, 0},
    {"prof_edit5.html", 1, 1, 0},      {"prof_delete3.html", 0, 0, 0},
};

TEST(ProfileTemplates, HoldTheirMarkersAndSurviveTheJoiningOfTheirLines) {
    for (const auto& t : kTemplates) {
        const std::string page = Joined(t.name);
        EXPECT_EQ(Count(page, kName), static_cast<std::size_t>(t.names)) << t.name;
        EXPECT_EQ(Count(page, kContent), static_cast<std::size_t>(t.contents)) << t.name;
        EXPECT_EQ(Count(page, kHeadline), static_cast<std::size_t>(t.headlines)) << t.name;
        // Joined into one line, a "//" comment would swallow the rest of the page.
        EXPECT_EQ(page.find("//"), std::string::npos) << t.name;
        EXPECT_EQ(page.find("<pre"), std::string::npos) << t.name;
    }
}

TEST(ProfileTemplates, TheProfilePageTakesThePasswordFormBeforeItsOnlyTableAndWorksFromBothFolders) {
    const std::string page = Joined("prof_data.html");
    // The password pages put their form before every "<table border=": it must be there once,
    // and no other form may come first.
    EXPECT_EQ(Count(page, "<table border="), 1u);
    EXPECT_EQ(page.find("<form"), std::string::npos);
    // The page lies in prof_html/ and its password pages in prof/: links must work from both.
    static const std::regex link(R"re((?:href|src)="([^"]*)")re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        if (target == kName) continue;
        EXPECT_EQ(target.rfind("../", 0), 0u) << target;
    }
}

TEST(ProfilePages, TheTopPagePostsAnIllustrationCodeAndLinksEveryPartOfTheSite) {
    const std::string page = Joined("prof_top.html");
    const FirstForm form = FirstFormOf(page);
    EXPECT_EQ(form.action, "prof_new2.html");
    ASSERT_FALSE(form.elements.empty());
    EXPECT_EQ(form.elements[0].rfind("<select", 0), 0u) << "the picture's code is element 0";
    // Every code offered names an illustration that is there.
    static const std::regex option(R"re(<option value="([^"]*)")re");
    std::set<std::string> codes;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), option); it != std::sregex_iterator(); ++it)
        codes.insert((*it)[1]);
    EXPECT_EQ(codes.size(), 13u);
    for (const std::string& code : codes) {
        const int number = std::stoi(code);
        EXPECT_EQ(code, std::to_string(number));
        EXPECT_TRUE(fs::is_regular_file(kProfileFolder / "illustration" / demo_tools::IllustrationFileName(number)))
            << code;
    }
    for (const char* target :
         {"prof_list.html", "prof_best.html", "prof_search.html", "prof_editlist.html", "prof_deletelist.html"})
        EXPECT_EQ(Count(page, std::string("href=\"") + target + "\""), 1u) << target;
}

TEST(ProfilePages, TheCreationFormHasThePasswordAsElementOneAndTheQuestionsRightAfter) {
    const FirstForm form = FirstFormOf(Joined("prof_new2.html"));
    EXPECT_EQ(form.action, "prof_new3.html");
    ASSERT_EQ(form.elements.size(), 4u);
    EXPECT_FALSE(IsSubmit(form.elements[0]));
    EXPECT_TRUE(IsTextInput(form.elements[1])) << form.elements[1];
    EXPECT_EQ(form.elements[2], kContent);
    EXPECT_TRUE(IsSubmit(form.elements[3]));
}

TEST(ProfilePages, TheEditStepsGiveThePhotoCodeAndThePasswordAnchorWhereTheyAreRead) {
    const FirstForm photo = FirstFormOf(Joined("prof_edit3.html"));
    EXPECT_EQ(photo.action, "prof_edit4.html");
    ASSERT_FALSE(photo.elements.empty());
    EXPECT_EQ(photo.elements[0], kContent) << "the photo code input is element 0";

    const FirstForm edit = FirstFormOf(Joined("prof_edit4.html"));
    EXPECT_EQ(edit.action, "prof_edit5.html");
    ASSERT_EQ(edit.elements.size(), 4u);
    EXPECT_FALSE(IsSubmit(edit.elements[0]));
    EXPECT_EQ(edit.elements[1], "<input type=\"text\" name=\"Password\" size=\"20\">");
    EXPECT_EQ(edit.elements[2], kContent);
    EXPECT_TRUE(IsSubmit(edit.elements[3]));
}

TEST(ProfilePages, SearchFormsPostTheWordAsElementZero) {
    for (const char* name : {"prof_search.html", "prof_search2.html"}) {
        const FirstForm form = FirstFormOf(Joined(name));
        EXPECT_EQ(form.action, "prof_search2.html") << name;
        ASSERT_FALSE(form.elements.empty()) << name;
        EXPECT_TRUE(IsTextInput(form.elements[0])) << name;
    }
}

TEST(ProfilePages, ListsAndNoticesHaveNoFormThatAnActionCouldMistakeForItsOwn) {
    for (const char* name : {"prof_new3.html", "prof_list.html", "prof_best.html", "prof_deletelist.html",
                             "prof_edit5.html", "prof_delete3.html"})
        EXPECT_EQ(Joined(name).find("<form"), std::string::npos) << name;
}

TEST(ProfileIllustrations, AreThirteenJpegPicturesOfTheListsShape) {
    for (int number = 0; number < 13; ++number) {
        const std::string jpeg = Bytes(kProfileFolder / "illustration" / demo_tools::IllustrationFileName(number));
        ASSERT_GT(jpeg.size(), 4u) << number;
        EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8") << number;
        EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9") << number;
    }
    EXPECT_FALSE(fs::exists(kProfileFolder / "illustration" / "illustration13.jpg"));
}

}  // namespace
