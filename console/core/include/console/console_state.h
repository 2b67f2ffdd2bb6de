#pragma once
#include <string>
#include <vector>

#include "console/console_folders.h"
#include "quilvane/data_layout.h"

namespace console {

// The browser's size before the first resize.
inline constexpr int kBrowserStartWidth = 1210;
inline constexpr int kBrowserStartHeight = 581;

// What the console's parts share while it runs. Folders and identity are set once at
// start-up; the busy flag belongs to the page generator.
struct ConsoleState {
    ConsoleFolders folders;
    std::string computerName;
    std::string localIpAddress;
    bool navigationBusy = false;
    // The browser's size as last placed (the browser interface has no getter).
    int browserWidth = kBrowserStartWidth;
    int browserHeight = kBrowserStartHeight;

    // The generated page: PageDir + "tmp" + ComputerName + ".html".
    quilvane::DataPath ScratchPage() const {
        return folders.pages / quilvane::layout::ConsoleScratchPage(computerName);
    }
};

}  // namespace console
