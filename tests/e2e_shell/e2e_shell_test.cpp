// The real handset window under Xvfb: its outline is the skin's, the mouse passes through the
// cut-out parts, the keys and the skin-colour panel work, and the visible skin drags it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_picture.h"
#include "e2e_support.h"

namespace {

using e2e::Picture;
using e2e::Rgb;

constexpr int kWidth = 403;
constexpr int kHeight = 730;

struct Point {
    int x, y;
};

class PhoneWindow {
public:
    PhoneWindow(e2e::Classroom& room, const std::string& host) : room_(room), handset_(room, host) {}

    bool WaitUntilShown() {
        return e2e::WaitFor([this] { return !(id_ = handset_.Window()).empty() && Place().x >= 0; }, 30000, 100);
    }
    // The window's top-left corner on the screen.
    Point Place() const {
        std::istringstream in(e2e::Run("xdotool getwindowgeometry --shell " + id_ + " 2>/dev/null"));
        Point p{-1, -1};
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("X=", 0) == 0) p.x = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0) p.y = std::stoi(line.substr(2));
        }
        return p;
    }
    // What the screen shows where the window stands (cut-out parts show what lies below).
    Picture Screen() const {
        const Point p = Place();
        return Picture::FromCommand("import -window root -crop " + std::to_string(kWidth) + "x" +
                                    std::to_string(kHeight) + "+" + std::to_string(p.x) + "+" + std::to_string(p.y) +
                                    " -depth 8 ppm:- 2>/dev/null");
    }
    void SaveScreenshot(const std::string& file) const {
        const Point p = Place();
        e2e::Run("import -window root -crop " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "+" +
                 std::to_string(p.x) + "+" + std::to_string(p.y) + " " + file + " 2>/dev/null");
    }
    void Click(Point at) const {
        e2e::Run("xdotool mousemove --sync --window " + id_ + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                 " click 1");
    }
    // Presses the left button at a point of the window, moves by (dx, dy) in steps as a hand
    // would, and releases.
    void Drag(Point from, int dx, int dy) const {
        const Point p = Place();
        const int x = p.x + from.x, y = p.y + from.y;
        e2e::Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
        ::usleep(200 * 1000);
        e2e::Run("xdotool mousedown 1");
        for (int step = 1; step <= 4; ++step) {
            ::usleep(150 * 1000);
            e2e::Run("xdotool mousemove " + std::to_string(x + dx * step / 4) + " " +
                     std::to_string(y + dy * step / 4));
        }
        ::usleep(200 * 1000);
        e2e::Run("xdotool mouseup 1");
    }
    const std::string& Id() const { return id_; }
    e2e::Handset& Process() { return handset_; }

private:
    e2e::Classroom& room_;
    e2e::Handset handset_;
    std::string id_;
};

Picture Skin(const e2e::Classroom& room, const std::string& file) {
    return Picture::FromCommand("convert " + room.Path("body_picture/" + file) + " -depth 8 ppm:- 2>/dev/null");
}

// Every start-up skin made the same, so the test knows which one is shown.
void OneStartSkin(const e2e::Classroom& room, const std::string& file) {
    for (const char* name : {"smartphoneK.bmp", "smartphoneW.bmp", "smartphoneB.bmp", "smartphoneR.bmp",
                             "smartphoneY.bmp", "smartphoneG.bmp"}) {
        if (file == name) continue;
        std::filesystem::copy_file(room.Path("body_picture/" + file), room.Path(std::string("body_picture/") + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// Points of the skin that no key, panel or browser covers, and points of the window that
// lie outside every skin (its three columns right of the 400-pixel picture, its corners).
const Point kBareSkin[] = {{60, 690}, {200, 30}, {340, 690}, {15, 300}};
const Point kOutside[] = {{0, 0}, {402, 0}, {401, 365}, {0, 729}, {402, 729}};

const Point kSettingsKey{315, 634};
const Point kHomeKey{198, 634};
const Point kPowerKey{312, 30};
const Point kSkinHeading{30 + 13 + 10, 57 + 15 + 14};  // the heading "色の選択", blue
const Point kSlaimButton{30 + 13 + 121 + 30, 57 + 49 + 173 + 30};
const Point kMenuButton{30 + 88 + 84, 57 + 349 + 20};
const Rgb kHeadingBlue{0, 0, 255};

TEST(ShellEndToEnd, TheWindowTakesTheSkinsOutline) {
    e2e::Classroom room;
    OneStartSkin(room, "smartphoneR.bmp");
    const Picture skin = Skin(room, "smartphoneR.bmp");
    ASSERT_TRUE(skin.Ok());
    const Rgb cutOut = skin.At(0, kHeight - 1);

    PhoneWindow phone(room, "SHELL01");
    ASSERT_TRUE(phone.WaitUntilShown());
    // The skin is loaded at start-up; wait until it is painted.
    ASSERT_TRUE(e2e::WaitFor(
        [&] {
            const Picture shown = phone.Screen();
            return shown.Ok() && shown.At(kBareSkin[0].x, kBareSkin[0].y) == skin.At(kBareSkin[0].x, kBareSkin[0].y);
        },
        20000, 200));
    phone.SaveScreenshot(e2e::BuildDir() + "/e2e_shell_phone.png");

    const Picture shown = phone.Screen();
    ASSERT_TRUE(shown.Ok());
    const Rgb below{0, 0, 0};  // the bare Xvfb desktop
    for (const Point& p : kBareSkin) EXPECT_EQ(shown.At(p.x, p.y), skin.At(p.x, p.y)) << p.x << "," << p.y;
    for (const Point& p : kOutside) {
        if (p.x < 400) {
            ASSERT_EQ(skin.At(p.x, p.y), cutOut) << "the test skin should be cut out at " << p.x;
        }
        EXPECT_EQ(shown.At(p.x, p.y), below) << p.x << "," << p.y;
    }
}

// A skin whose own transparent colour is not fuchsia: its surroundings (that colour) are
// cut out, and so are its fuchsia parts, the window's transparent colour.
TEST(ShellEndToEnd, FuchsiaPartsOfASkinAreCutOutBesideItsOwnTransparentColour) {
    e2e::Classroom room;
    const std::string file = room.Path("body_picture/smartphoneR.bmp");
    e2e::Run("convert " + file +
             " -fill white -opaque '#FF00FF' -fill '#FF00FF' -draw 'rectangle 50,680 70,700' BMP3:" + file +
             ".new && mv " + file + ".new " + file);
    OneStartSkin(room, "smartphoneR.bmp");
    const Picture skin = Skin(room, "smartphoneR.bmp");
    ASSERT_TRUE(skin.Ok());
    ASSERT_EQ(skin.At(0, kHeight - 1), (Rgb{255, 255, 255}));
    const Point seeThrough{60, 690};
    ASSERT_EQ(skin.At(seeThrough.x, seeThrough.y), (Rgb{255, 0, 255}));

    PhoneWindow phone(room, "SHELL04");
    ASSERT_TRUE(phone.WaitUntilShown());
    const Point bare = kBareSkin[2];
    ASSERT_TRUE(e2e::WaitFor(
        [&] {
            const Picture shown = phone.Screen();
            return shown.Ok() && shown.At(bare.x, bare.y) == skin.At(bare.x, bare.y);
        },
        20000, 200));

    const Picture shown = phone.Screen();
    ASSERT_TRUE(shown.Ok());
    const Rgb below{0, 0, 0};
    EXPECT_EQ(shown.At(seeThrough.x, seeThrough.y), below);
    for (const Point& p : kOutside) EXPECT_EQ(shown.At(p.x, p.y), below) << p.x << "," << p.y;
}

TEST(ShellEndToEnd, KeysAndTheSkinPanelChangeWhatThePhoneShows) {
    e2e::Classroom room;
    OneStartSkin(room, "smartphoneW.bmp");
    const Picture slaim = Skin(room, "slaim.bmp");
    ASSERT_TRUE(slaim.Ok());
    PhoneWindow phone(room, "SHELL02");
    ASSERT_TRUE(phone.WaitUntilShown());
    ASSERT_TRUE(e2e::WaitFor([&] { return room.Exists("mail_box/log_SHELL02.dat"); }, 20000));
    auto showsAt = [&](Point p, Rgb colour) {
        return e2e::WaitFor(
            [&] {
                const Picture shown = phone.Screen();
                return shown.Ok() && shown.At(p.x, p.y) == colour;
            },
            8000, 150);
    };
    auto headingShown = [&] {
        const Picture shown = phone.Screen();
        return shown.Ok() && shown.At(kSkinHeading.x, kSkinHeading.y) == kHeadingBlue;
    };

    // The settings key opens the settings page, whose first entry is the skin choice.
    EXPECT_FALSE(headingShown());
    phone.Click(kSettingsKey);
    ::usleep(1500 * 1000);
    phone.Click({80, 125});
    ASSERT_TRUE(showsAt(kSkinHeading, kHeadingBlue)) << "the skin-colour panel did not open";

    phone.Click(kSlaimButton);
    EXPECT_TRUE(showsAt(kBareSkin[0], slaim.At(kBareSkin[0].x, kBareSkin[0].y))) << "the slaim skin is not shown";
    phone.SaveScreenshot(e2e::BuildDir() + "/e2e_shell_skin_panel.png");

    // "メニューを表示" leaves the panel for the home page; so does the home key from the panel.
    phone.Click(kMenuButton);
    EXPECT_TRUE(e2e::WaitFor([&] { return !headingShown(); }, 8000, 150));
    phone.Click(kSettingsKey);
    ::usleep(1500 * 1000);
    phone.Click({80, 125});
    ASSERT_TRUE(showsAt(kSkinHeading, kHeadingBlue));
    phone.Click(kHomeKey);
    EXPECT_TRUE(e2e::WaitFor([&] { return !headingShown(); }, 8000, 150));

    // The power key ends the program.
    phone.Click(kPowerKey);
    EXPECT_TRUE(e2e::WaitFor([&] { return !phone.Process().Running(); }, 8000));
}

// The mouse passes through the cut-out parts: a drag there leaves the window where it is,
// while a drag on the bare skin carries it along.
TEST(ShellEndToEnd, DraggingTheBareSkinMovesTheWindowAndTheCutOutLetsTheMousePass) {
    e2e::Classroom room;
    PhoneWindow phone(room, "SHELL03");
    ASSERT_TRUE(phone.WaitUntilShown());
    ASSERT_TRUE(e2e::WaitFor([&] { return room.Exists("mail_box/log_SHELL03.dat"); }, 20000));
    const Point before = phone.Place();

    phone.Drag(kOutside[2], 60, 35);
    ::usleep(500 * 1000);
    EXPECT_EQ(phone.Place().x, before.x);
    EXPECT_EQ(phone.Place().y, before.y);

    phone.Drag(kBareSkin[0], 60, 35);
    EXPECT_TRUE(e2e::WaitFor(
        [&] {
            const Point now = phone.Place();
            return now.x == before.x + 60 && now.y == before.y + 35;
        },
        5000, 100))
        << "window at " << phone.Place().x << "," << phone.Place().y;
}

}  // namespace
