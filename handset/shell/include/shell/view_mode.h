#pragma once

namespace handset::view_mode {

// What the screen area shows; stored as text in HandsetState::viewMode and compared whole.
inline constexpr const char* kWeb = "W";          // the browser with a page
inline constexpr const char* kSkinPanel = "WM";   // the skin-colour panel
inline constexpr const char* kMailMenu = "M";
inline constexpr const char* kReceived = "RM";
inline constexpr const char* kSent = "SM";
inline constexpr const char* kCompose = "NM";

}  // namespace handset::view_mode
