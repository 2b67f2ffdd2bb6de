#pragma once
#include <string>

#include "handset/view_mode.h"

namespace handset {

// What several parts of the handset truly share while it runs: the machine's identity (read at
// start-up), what the screen area shows, and the page server's busy flag. Every other piece of
// state lives in the part that uses it; nothing is saved at exit.
struct HandsetState {
    std::string computerName;
    std::string localIpAddress;
    ViewMode viewMode = ViewMode::Web;
    bool navigationBusy = false;
};

}  // namespace handset
