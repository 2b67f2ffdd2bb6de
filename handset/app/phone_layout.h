#pragma once
#include <wx/gdicmn.h>

#include "handset/screen_area.h"

// Where the phone's parts sit on the window, in window pixels.
namespace handset {

inline const wxSize kWindow{403, 730};
inline const wxPoint kWindowPlace{488, 0};

inline const wxRect kBackKey{26, 611, 114, 46};
inline const wxRect kHomeKey{140, 611, 117, 46};
inline const wxRect kSettingsKey{257, 611, 117, 46};
inline const wxRect kPowerKey{286, 22, 52, 17};

// Before start-up the browser waits outside the window.
inline const wxPoint kBrowserBeforeStart{screen_area::kParkedLeft, 28};
inline const wxSize kBrowser{screen_area::kBrowserWidth, screen_area::kBrowserHeight};

// The skin-colour panel and what it holds (relative to it).
inline const wxRect kSkinChoice{screen_area::kLeft, screen_area::kTop, screen_area::kWidth, screen_area::kHeight};
inline const wxRect kSkinChoiceHeading{13, 15, 308, 28};
inline const wxRect kSkinButtonArea{13, 49, 308, 280};
inline const int kSkinButtonColumns[3] = {40, 121, 202};
inline const int kSkinButtonRows[3] = {34, 101, 173};
inline const int kSkinButtonSide = 60;
inline const wxRect kMenuButton{88, 349, 169, 41};
inline const wxRect kMakerCaption{80, 416, 177, 19};

// The mail panel covers the screen area when shown.
inline const wxRect kMailPanel{screen_area::kLeft, screen_area::kTop, screen_area::kWidth, screen_area::kHeight};

}  // namespace handset
