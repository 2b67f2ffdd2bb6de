#pragma once
#include <wx/gdicmn.h>

// Where the phone's parts sit on the window, in window pixels.
namespace phone_layout {

inline const wxSize kWindow{403, 730};
inline const wxPoint kWindowPlace{488, 0};

inline const wxRect kBackKey{26, 611, 114, 46};       // BitBtnLeft
inline const wxRect kHomeKey{140, 611, 117, 46};      // BitBtnDown
inline const wxRect kSettingsKey{257, 611, 117, 46};  // BitBtnNet
inline const wxRect kPowerKey{286, 22, 52, 17};       // btnEnd

// Before start-up the browser waits outside the window.
inline const wxPoint kBrowserBeforeStart{500, 28};
inline const wxSize kBrowser{343, 550};

// The skin-colour panel pnlURL and what it holds (relative to it).
inline const wxRect kSkinChoice{30, 57, 340, 550};
inline const wxRect kSkinChoiceHeading{13, 15, 308, 28};
inline const wxRect kSkinButtonArea{13, 49, 308, 280};
inline const int kSkinButtonColumns[3] = {40, 121, 202};
inline const int kSkinButtonRows[3] = {34, 101, 173};
inline const int kSkinButtonSide = 60;
inline const wxRect kMenuButton{88, 349, 169, 41};    // btnURL
inline const wxRect kMakerCaption{80, 416, 177, 19};  // lblURL2

// The mail panel pnlMail covers the screen area when shown.
inline const wxRect kMailPanel{30, 57, 340, 550};

}  // namespace phone_layout
