#pragma once
#include <functional>
#include <string>

#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "handset/mail_screen.h"
#include "handset/screen.h"
#include "quilvane/browser.h"
#include "quilvane/errors.h"

namespace handset {

// Everything start-up reaches outside itself: the machine, and the steps that belong to the
// parts that keep what they bring (the lesson files, the camera, the profile questions).
struct StartupEnvironment {
    std::string workFolder;
    std::function<std::string()> computerName;
    std::function<std::string()> localIpAddress;
    std::function<int()> randomBelowSix;
    std::function<void(const std::string&)> regenerateLessonFiles;
    std::function<void()> connectCamera;
    std::function<void()> readProfileQuestions;
};

// Start-up in a folder that holds no classroom: the message names the folder looked in and what
// was expected there. The program ends after showing it.
class NoClassroom : public quilvane::StartRefused {
public:
    using quilvane::StartRefused::StartRefused;
};

// Puts the phone into its first state: panels, browser, paths, identity, lesson files,
// camera, questions, the machine's own files and a skin. The first failing step throws and
// ends start-up; what was done stays done, and the phone wears the first of the six skins.
// A work folder without the classroom's lessons and skins below "data" is NoClassroom, thrown
// before anything is done; a classroom this account may not write (its machine files, the
// board, the lesson files' folders) is quilvane::StartRefused, thrown once the computer name is
// known and before anything is written.
class HandsetStartup {
public:
    HandsetStartup(HandsetState& state, HandsetPaths& paths, HandsetScreen& screen, MailScreen& mailScreen,
                   quilvane::Browser& browser, StartupEnvironment env);
    void Run();

private:
    // The six skins start-up chooses from, in order.
    static const char* const kStartSkins[6];

    void CheckClassroom() const;
    void CheckWritable() const;
    void RunSteps();
    void WearFirstSkin() noexcept;

    HandsetState& state_;
    HandsetPaths& paths_;
    HandsetScreen& screen_;
    MailScreen& mailScreen_;
    quilvane::Browser& browser_;
    StartupEnvironment env_;
};

}  // namespace handset
