#pragma once

namespace handset {

// What the screen area shows.
enum class ViewMode {
    Web,        // the browser with a page
    SkinPanel,  // the skin-colour panel
    MailMenu,
    Received,
    Sent,
    Compose,
};

}  // namespace handset
