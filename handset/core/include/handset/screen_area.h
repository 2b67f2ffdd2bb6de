#pragma once

namespace handset::screen_area {

// The phone's screen: the skin-colour panel's rectangle, where the browser and the mail
// panel are placed too.
inline constexpr int kLeft = 30;
inline constexpr int kTop = 57;
inline constexpr int kWidth = 340;
inline constexpr int kHeight = 550;
inline constexpr int kBrowserWidth = 343;
inline constexpr int kBrowserHeight = 550;
// A parked browser sits here, right of the 403-pixel-wide window, keeping page and history.
inline constexpr int kParkedLeft = 500;

}  // namespace handset::screen_area
