// The demo menu page as the console sees it: its readback offers every part, and composing
// it from the delivered menu parts with every part shown gives the delivered page again.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/console_folders.h"
#include "console/student_menu.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(StudentMenuPage, ReadsBackEveryPartAndComposesAgainAsDelivered) {
    const fs::path classroom = DEMO_CLASSROOM_DIR;
    fakes::TempFolder copy;
    fs::create_directories(copy / "data/admin");
    fs::copy(classroom / "menu", copy / "data/menu");
    fs::copy_file(classroom / "index.html", copy / "data/index.html");
    console::ConsoleState state;
    state.folders = console::DeriveConsoleFolders(copy / "data/admin");
    console::StudentMenuSettings menu(state);

    menu.LoadMenuSelection();
    for (const console::MenuPairInfo& info : console::kMenuPairs) EXPECT_TRUE(menu.Shown(info.pair)) << info.label;
    const std::string delivered = copy.ReadBytes("data/index.html");
    for (const console::MenuPairInfo& info : console::kMenuPairs) menu.Choose(info.pair, true);
    EXPECT_EQ(copy.ReadBytes("data/index.html"), delivered);
}

}  // namespace
