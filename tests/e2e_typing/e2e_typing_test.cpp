// Typing into a page of the real programs in a Japanese session: what is typed is drawn at
// once and later pages are drawn too. Judged on the screen's pixels, since a view that stopped
// drawing still takes the keys and stores the text.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_picture.h"
#include "e2e_support.h"

namespace {

constexpr int kStartUpMs = 30000;
constexpr int kDrawnMs = 5000;
const e2e::Rgb kField{0, 255, 0};
const e2e::Rgb kNextPage{0, 0, 255};

// Sets (or, given nothing, removes) environment variables for the programs started while it
// lives.
class ScopedEnvironment {
public:
    void Set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool JapaneseLocaleInstalled() {
    const bool installed = std::setlocale(LC_ALL, "ja_JP.UTF-8") != nullptr;
    std::setlocale(LC_ALL, "C");
    return installed;
}

// A pupil's Japanese session with GTK's default input module for the locale.
void JapaneseSession(ScopedEnvironment& env) {
    env.Set("LANG", "ja_JP.UTF-8");
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANGUAGE", "GTK_IM_MODULE", "XMODIFIERS"}) env.Set(name, {});
}

// A page with one wide green text field; Return in it opens `next`, a blue page.
std::string FieldBody(const std::string& next) {
    return "<input id=\"f\" type=\"text\" style=\"position:absolute;left:20px;top:40px;width:240px;height:60px;"
           "font-size:40px;border:0;outline:none;padding:0 4px;background:#00ff00;color:#000\">"
           "<script type=\"text/javascript\">document.getElementById('f').addEventListener('keydown',"
           "function(e){ if (e.key == 'Enter') location.href = '" +
           next + "'; });</script>";
}
const char* const kNextPageHtml =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head>"
    "<body style=\"margin:0;background:#0000ff\"><div style=\"height:2000px\"></div></body></html>\n";

struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool Found() const { return left >= 0 && right - left > 20 && bottom - top > 20; }
};

// Where a program's window stands and what it shows.
class WindowView {
public:
    explicit WindowView(e2e::Program& program) : program_(program) {}
    bool WaitUntilShown() {
        return e2e::WaitFor([this] { return !(id_ = program_.Window()).empty() && Geometry(); }, kStartUpMs, 100);
    }
    e2e::Picture Screen() const { return e2e::Picture::OfScreen(x_, y_, width_, height_); }
    // The bounding box of the pixels of this colour.
    Box Find(const e2e::Rgb& colour) const {
        const e2e::Picture picture = Screen();
        Box box;
        for (int y = 0; picture.Ok() && y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                if (!(picture.At(x, y) == colour)) continue;
                if (box.left < 0 || x < box.left) box.left = x;
                if (box.top < 0) box.top = y;
                if (x > box.right) box.right = x;
                box.bottom = y;
            }
        return box;
    }
    // Pixels inside the box (a margin off its edges) not of this colour.
    int CountOther(const Box& box, const e2e::Rgb& colour) const {
        const e2e::Picture picture = Screen();
        int count = 0;
        for (int y = box.top + 3; picture.Ok() && y <= box.bottom - 3; ++y)
            for (int x = box.left + 3; x <= box.right - 3; ++x) count += !(picture.At(x, y) == colour);
        return count;
    }
    void Click(int x, int y) const {
        e2e::Run("xdotool mousemove --sync --window " + id_ + " " + std::to_string(x) + " " + std::to_string(y) +
                 " click 1");
    }

private:
    bool Geometry() {
        std::istringstream in(e2e::Run("xdotool getwindowgeometry --shell " + id_ + " 2>/dev/null"));
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const int value = std::stoi(line.substr(eq + 1));
            if (key == "X") x_ = value;
            if (key == "Y") y_ = value;
            if (key == "WIDTH") width_ = value;
            if (key == "HEIGHT") height_ = value;
        }
        return width_ > 0 && height_ > 0;
    }

    e2e::Program& program_;
    std::string id_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

// A program of the system showing FieldBody as its page.
struct Typist {
    const char* name;
    std::function<void(const e2e::Classroom&)> placePages;
    std::function<std::unique_ptr<e2e::Program>(const e2e::Classroom&)> start;
};

void PrintTo(const Typist& typist, std::ostream* out) { *out << typist.name; }

const Typist kTypists[] = {
    {"Handset",
     [](const e2e::Classroom& room) {
         room.SetStartPage(FieldBody("typed.html"));
         room.WriteText("kyouzai/contents/typed.html", kNextPageHtml);
     },
     [](const e2e::Classroom& room) -> std::unique_ptr<e2e::Program> {
         return std::make_unique<e2e::Handset>(room, "TYPE01");
     }},
    {"Console",
     [](const e2e::Classroom& room) {
         room.WriteText("admin/data/admin1.html",
                        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
                        "</head><body>\n" +
                            FieldBody("typed.html") + "\n</body></html>\n");
         room.WriteText("admin/data/typed.html", kNextPageHtml);
     },
     [](const e2e::Classroom& room) -> std::unique_ptr<e2e::Program> {
         return std::make_unique<e2e::Console>(room);
     }},
};

// Clicks into the green field, types, and expects the letters drawn in it; then Return
// opens the blue page, which must be drawn as well.
void TypeAndExpectDrawn(WindowView& view) {
    Box field;
    ASSERT_TRUE(e2e::WaitFor([&] { return (field = view.Find(kField)).Found(); }, kStartUpMs, 200))
        << "the page with the field was never drawn";
    view.Click((field.left + field.right) / 2, (field.top + field.bottom) / 2);
    const int before = view.CountOther(field, kField);
    e2e::Run("xdotool type --delay 40 WWW");
    int after = before;
    EXPECT_TRUE(e2e::WaitFor([&] { return (after = view.CountOther(field, kField)) > before + 300; }, kDrawnMs, 100))
        << "typed letters not drawn: " << before << " pixels in the field before typing, " << after << " after";
    e2e::Run("xdotool key Return");
    int notBlue = 0;
    EXPECT_TRUE(e2e::WaitFor([&] { return (notBlue = view.CountOther(field, kNextPage)) == 0; }, kDrawnMs, 100))
        << "the next page was not drawn: " << notBlue << " pixels where it stands are not its colour";
}

class TypingInAJapaneseSession : public ::testing::TestWithParam<Typist> {};

TEST_P(TypingInAJapaneseSession, TypedTextAndTheNextPageAreDrawn) {
    if (!JapaneseLocaleInstalled()) GTEST_SKIP() << "the locale ja_JP.UTF-8 is not generated (scripts/setup.sh does)";
    ScopedEnvironment env;
    JapaneseSession(env);
    e2e::Classroom room;
    GetParam().placePages(room);
    const std::unique_ptr<e2e::Program> program = GetParam().start(room);
    WindowView view(*program);
    ASSERT_TRUE(view.WaitUntilShown());
    TypeAndExpectDrawn(view);
    EXPECT_TRUE(program->Running());
}

INSTANTIATE_TEST_SUITE_P(Programs, TypingInAJapaneseSession, ::testing::ValuesIn(kTypists),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
