#pragma once
#include <functional>
#include <string>

#include "console/console_state.h"
#include "console/console_window.h"
#include "console/student_menu.h"
#include "quilvane/browser.h"

namespace console {

inline constexpr const char* kApplicationTitle = "QuilvaneZER3 管理者用ソフトウェア";
inline constexpr const char* kWindowCaption = "QuilvaneLAN 3 管理者用ソフトウェア";
inline constexpr const char* kBackToMenuMessage = "メインメニューに戻ります。";
// Four lines: title (ending in an ideographic space), maker, empty, version.
inline constexpr const char* kVersionMessage =
    "クイルベンZER3　管理者用ソフトウェア　\r\n"
    "制作：QuilvaneZER3 開発チーム\r\n"
    "\r\n"
    "　　Version1.00（2014/03/25）";

// What start-up reaches outside the console, so tests can give fakes.
struct ConsoleEnvironment {
    std::string workFolder;  // absolute, without a trailing "/"
    std::function<std::string()> computerName;
    std::function<std::string()> localIpAddress;
};

// Start-up and the buttons of the console window.
class ConsoleShell {
public:
    ConsoleShell(ConsoleState& state, quilvane::Browser& browser, ConsoleWindow& window, StudentMenu& menu);

    // Sizes the browser, derives the folders, requests the admin main page, reads the
    // identity, creates the scratch page if missing, reads the menu selection and regenerates
    // the chat admin script, in this order. The first failing step throws and ends start-up;
    // what was done stays done. A folder that is no classroom's data/admin (checked first), or
    // a scratch page or chat script this account may not write (checked once the identity is
    // read), is quilvane::StartRefused, thrown before anything is written.
    void Start(const ConsoleEnvironment& env);
    // The back button: tells the teacher, then back to the admin main page at full height.
    void BackToMainMenu();
    // The quit button.
    void Quit();
    // The version button.
    void ShowVersion();
    // The page area fills the client area.
    void FitBrowserToClient();

private:
    void PlaceBrowser(int width, int height);
    void CheckWritable() const;

    ConsoleState& state_;
    quilvane::Browser& browser_;
    ConsoleWindow& window_;
    StudentMenu& menu_;
};

}  // namespace console
