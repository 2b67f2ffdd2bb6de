// Typing into a page of the real programs in a Japanese session: what is typed is drawn at
// once and later pages are drawn too. Judged on the screen's pixels, since a view that stopped
// drawing still takes the keys and stores the text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_picture.h"
#include "e2e_support.h"
#include "temp_folder.h"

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

// An ibus daemon with the Mozc engine on a private address, starting in hiragana, for the
// programs started while it lives. Mozc refuses to serve root, so a test run as root runs the
// daemon (and the programs it serves) as "nobody". The Mozc server the engine starts leaves
// the daemon's process group; it is found by a variable only the daemon's environment holds.
class IbusSession {
public:
    static constexpr const char* kEngine = "mozc-jp";

    IbusSession() : home_(fakes::MakeTempFolder("quilvane-ibus")) {
        namespace fs = std::filesystem;
        e2e::Display::Name();
        fs::create_directories(home_ + "/.config/mozc");
        std::ofstream(home_ + "/.config/mozc/ibus_config.textproto")
            << "engines {\n  name : \"mozc-jp\"\n  longname : \"Mozc\"\n  layout : \"default\"\n"
               "  layout_variant : \"\"\n  layout_option : \"\"\n  rank : 80\n}\nactive_on_launch: True\n";
        if (::geteuid() == 0) {
            launcher_ = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
            for (const auto& entry : fs::recursive_directory_iterator(home_))
                [[maybe_unused]] const int ignored = ::chown(entry.path().c_str(), 65534, 65534);
            [[maybe_unused]] const int ignored = ::chown(home_.c_str(), 65534, 65534);
        }
        env_.Set("HOME", home_);
        env_.Set("XDG_CONFIG_HOME", home_ + "/.config");
        env_.Set("XDG_CACHE_HOME", home_ + "/.cache");
        env_.Set("XDG_DATA_HOME", home_ + "/.local/share");
        env_.Set("XDG_RUNTIME_DIR", {});
        env_.Set("DBUS_SESSION_BUS_ADDRESS", {});
        env_.Set("IBUS_ADDRESS", "unix:path=" + home_ + "/ibus");
        env_.Set("GTK_IM_MODULE", "ibus");
        std::vector<std::string> daemon = launcher_;
        daemon.insert(daemon.end(), {"env", Mark(), "ibus-daemon", "--panel=disable",
                                     "--address=unix:path=" + home_ + "/ibus"});
        daemon_ = std::make_unique<e2e::Process>(daemon, home_);
        ready_ = e2e::WaitFor([this] { return Ibus("list-engine").find(kEngine) != std::string::npos; }, 20000, 200);
        Ibus("engine " + std::string(kEngine));
    }
    ~IbusSession() {
        Ibus("exit");
        daemon_.reset();
        StopStrays();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    // Empty when the daemon serves the engine, else why not.
    std::string Missing() const {
        return ready_ ? "" : std::string("ibus-daemon with the engine ") + kEngine + " did not start";
    }
    // What runs a program as the daemon's user.
    const std::vector<std::string>& Launcher() const { return launcher_; }
    // The user the programs run as can write every file of the classroom.
    void Share(const e2e::Classroom& room) const {
        if (launcher_.empty()) return;
        namespace fs = std::filesystem;
        fs::permissions(room.root(), fs::perms::all);
        for (const auto& entry : fs::recursive_directory_iterator(room.root()))
            fs::permissions(entry.path(),
                            entry.is_directory() ? fs::perms::all
                                                 : fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read | fs::perms::group_write |
                                                       fs::perms::others_read | fs::perms::others_write);
    }

private:
    // The variable only the daemon and what it starts carry.
    std::string Mark() const { return "QUILVANE_TEST_IBUS=" + home_; }
    // Ends what the daemon started outside its process group (each by its id).
    void StopStrays() const {
        const std::string mark = Mark();
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream in(entry.path() / "environ", std::ios::binary);
            for (std::string variable; std::getline(in, variable, '\0');)
                if (variable == mark) ::kill(std::stoi(name), SIGKILL);
        }
    }
    std::string Ibus(const std::string& arguments) const {
        std::string command;
        for (const auto& word : launcher_) command += word + " ";
        return e2e::Run(command + "ibus " + arguments + " 2>&1");
    }

    ScopedEnvironment env_;
    std::string home_;
    std::vector<std::string> launcher_;
    std::unique_ptr<e2e::Process> daemon_;
    bool ready_ = false;
};

bool IbusInstalled() {
    return !e2e::Run("command -v ibus-daemon").empty() && std::filesystem::exists("/usr/lib/ibus-mozc/ibus-engine-mozc");
}

// Through ibus and Mozc in hiragana, a pupil types romaji into the board's message field:
// the kana are drawn as they come, Return takes them, a second Return sends the post, the
// board file holds them as Japanese text and the board page is drawn anew.
TEST(TypingThroughAnInputMethod, KanaTypedIntoABoardPostAreDrawnAndStored) {
    if (!JapaneseLocaleInstalled()) GTEST_SKIP() << "the locale ja_JP.UTF-8 is not generated (scripts/setup.sh does)";
    if (!IbusInstalled()) GTEST_SKIP() << "ibus and ibus-mozc are not installed (scripts/setup.sh installs them)";
    ScopedEnvironment env;
    JapaneseSession(env);
    IbusSession ibus;
    if (!ibus.Missing().empty()) GTEST_SKIP() << ibus.Missing();

    e2e::Classroom room;
    room.SetStartPage("<script type=\"text/javascript\">setTimeout(function(){location.href='../../bbs/bbs.html';},"
                      " 300);</script>");
    // The message field large and green; the name already given.
    room.AddScript("bbs/bbs.html",
                   "var f = document.forms[0]; f.elements[0].value = 'ichiro';"
                   "f.elements[1].style.cssText = 'font-size:40px;height:60px;border:0;outline:none;"
                   "background:#00ff00;color:#000';");
    ibus.Share(room);
    e2e::Handset handset(room, "TYPE02", ibus.Launcher());
    WindowView view(handset);
    ASSERT_TRUE(view.WaitUntilShown());
    Box field;
    ASSERT_TRUE(e2e::WaitFor([&] { return (field = view.Find(kField)).Found(); }, kStartUpMs, 200))
        << "the board page was never drawn";
    view.Click((field.left + field.right) / 2, (field.top + field.bottom) / 2);
    const int before = view.CountOther(field, kField);
    e2e::Run("xdotool type --delay 60 konnnichiha");
    int typed = before;
    EXPECT_TRUE(e2e::WaitFor([&] { return (typed = view.CountOther(field, kField)) > before + 300; }, kDrawnMs, 100))
        << "typed kana not drawn: " << before << " pixels in the field before typing, " << typed << " after";
    e2e::Run("xdotool key Return");
    ::usleep(300 * 1000);
    e2e::Run("xdotool key Return");
    ASSERT_TRUE(e2e::WaitFor(
        [&] { return room.Exists("bbs/bbsData.dat") && room.ReadText("bbs/bbsData.dat").find("#c#") != std::string::npos; },
        kDrawnMs))
        << "no post stored";
    EXPECT_NE(room.ReadText("bbs/bbsData.dat").find("#c#ichiro#c#こんにちは\r\n"), std::string::npos)
        << room.ReadText("bbs/bbsData.dat");
    // The board page with the post is drawn: its field empty again.
    int left = typed;
    EXPECT_TRUE(e2e::WaitFor([&] { return (left = view.CountOther(field, kField)) < before + 100; }, kDrawnMs, 100))
        << "the board page after the post was not drawn: " << left << " pixels in its field are not green";
    EXPECT_TRUE(handset.Running());
}

}  // namespace
