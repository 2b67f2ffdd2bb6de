#include "program/handset_program.h"

#include <chrono>
#include <random>

#include "handset/lesson_files.h"
#include "handset/startup.h"
#include "quilvane/identity.h"
#include "services/service_actions.h"

namespace handset {

HandsetProgram::HandsetProgram(HandsetWidgets widgets, std::string workFolder)
    : widgets_(widgets),
      workFolder_(std::move(workFolder)),
      paths_(workFolder_, ""),
      activityLog_(paths_, state_, clock_),
      context_(state_, paths_, widgets_.browser, activityLog_, clock_),
      mail_(std::make_unique<MailSystem>(state_, paths_, activityLog_, widgets_.mailScreen, widgets_.screen,
                                         widgets_.browser, widgets_.camera, clock_)),
      shell_(state_, paths_, widgets_.screen, widgets_.browser, *mail_),
      pageServer_(context_, shell_) {
    handset::RegisterServiceActions(pageServer_);
}

HandsetProgram::~HandsetProgram() = default;

void HandsetProgram::MailPollTick() { mail_->Delivery().PollTick(); }
void HandsetProgram::VibrationTick() { mail_->Delivery().VibrationTick(); }
void HandsetProgram::NoticeTick() { mail_->Delivery().NoticeTick(); }

void HandsetProgram::Start() {
    StartupEnvironment env;
    env.workFolder = workFolder_;
    env.computerName = [] { return quilvane::ComputerName(); };
    env.localIpAddress = [] { return quilvane::LocalIpAddress(); };
    env.randomBelowSix = [] {
        std::mt19937 generator(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                               std::random_device{}());
        return std::uniform_int_distribution<int>(0, 5)(generator);
    };
    env.regenerateLessonFiles = [](const std::string& folder) { RegenerateLessonFiles(folder); };
    quilvane::RunReported(widgets_.errors, [&] {
        HandsetStartup(state_, paths_, widgets_.screen, widgets_.browser, widgets_.camera, env).Run();
    });
}

}  // namespace handset
