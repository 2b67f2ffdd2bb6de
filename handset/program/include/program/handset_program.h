#pragma once
#include <memory>
#include <string>

#include "handset/activity_log.h"
#include "handset/camera.h"
#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "handset/page_context.h"
#include "handset/page_server.h"
#include "handset/screen.h"
#include "handset/shell_actions.h"
#include "handset/mail_screen.h"
#include "mail/mail_system.h"
#include "quilvane/browser.h"
#include "quilvane/environment.h"
#include "quilvane/error_report.h"
#include "services/service_actions.h"
#include "shell/mail_screens.h"
#include "shell/phone_shell.h"

namespace handset {

// The window's title and the caption of its error box.
inline constexpr const char* kApplicationTitle = "スマートフォン指導用ソフトQuilvaneZER3";

// The widgets the window gives the program.
struct HandsetWidgets {
    quilvane::Browser& browser;
    HandsetScreen& screen;
    Camera& camera;
    quilvane::ErrorReport& errors;
    MailScreen& mailScreen;  // the mail panel's widgets
};

// The handset: the shared state, paths, activity log, page server and the parts that serve its
// pages, wired together. The window creates it with its widgets and the machine's environment,
// calls Start() once its widgets exist, and forwards browser events, key clicks and timer
// ticks; tests do the same with fakes.
class HandsetProgram {
public:
    HandsetProgram(HandsetWidgets widgets, quilvane::Environment environment);
    ~HandsetProgram();

    // Start-up; a failing step is reported and ends it, the program goes on. False, after one
    // box saying so, when the work folder holds no classroom or one this account may not
    // write: the program then ends.
    bool Start();

    quilvane::BrowserEvents& BrowserEvents() { return pageServer_; }
    const HandsetState& State() const { return state_; }
    const HandsetPaths& Paths() const { return paths_; }
    // The keys and view modes; the window's key clicks go here.
    PhoneShell& Shell() { return shell_; }
    // The mail: its screens take the mail panel's list, up key and centre key.
    MailSystem& Mail() { return *mail_; }

    // Timer ticks: the mail poll, the vibration and the send notice.
    void MailPollTick();
    void VibrationTick();
    void NoticeTick();

private:
    HandsetWidgets widgets_;
    quilvane::Environment environment_;
    HandsetState state_;
    HandsetPaths paths_;
    ActivityLog activityLog_;
    PageContext context_;
    std::unique_ptr<MailSystem> mail_;
    HandsetServices services_;
    PhoneShell shell_;
    PageServer pageServer_;
};

}  // namespace handset
