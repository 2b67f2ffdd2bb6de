#pragma once
#include <functional>
#include <string>

#include "handset/camera.h"
#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "handset/screen.h"
#include "quilvane/browser.h"

namespace handset {

// Everything start-up reaches outside itself, so tests can give fakes.
struct StartupEnvironment {
    std::string workFolder;
    std::function<std::string()> computerName;
    std::function<std::string()> localIpAddress;
    std::function<int()> randomBelowSix;
    std::function<void(const std::string&)> regenerateLessonFiles;
};

// Puts the phone into its first state: panels, browser, paths, identity, lesson files,
// camera, questions, the machine's own files and a skin. The first failing step throws and
// ends start-up; what was done stays done, and the phone wears the first of the six skins.
class HandsetStartup {
public:
    HandsetStartup(HandsetState& state, HandsetPaths& paths, HandsetScreen& screen, quilvane::Browser& browser,
                   Camera& camera, StartupEnvironment env);
    void Run();

    // The six skins start-up chooses from, in order.
    static const char* const kStartSkins[6];

private:
    void RunSteps();
    void WearFirstSkin() noexcept;

    HandsetState& state_;
    HandsetPaths& paths_;
    HandsetScreen& screen_;
    quilvane::Browser& browser_;
    Camera& camera_;
    StartupEnvironment env_;
};

}  // namespace handset
