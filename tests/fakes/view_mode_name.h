#pragma once
#include <ostream>

#include "handset/view_mode.h"

namespace fakes {

// Readable view-mode names for test names, recorded calls and failure messages.
inline const char* ViewModeName(handset::ViewMode mode) {
    switch (mode) {
        case handset::ViewMode::Web:
            return "Web";
        case handset::ViewMode::SkinPanel:
            return "SkinPanel";
        case handset::ViewMode::MailMenu:
            return "MailMenu";
        case handset::ViewMode::Received:
            return "Received";
        case handset::ViewMode::Sent:
            return "Sent";
        case handset::ViewMode::Compose:
            return "Compose";
    }
    return "?";
}

}  // namespace fakes

namespace handset {
inline void PrintTo(ViewMode mode, std::ostream* out) { *out << fakes::ViewModeName(mode); }
}  // namespace handset
