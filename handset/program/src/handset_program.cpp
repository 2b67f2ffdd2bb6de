/*
 * Builds the handset's parts and runs its start-up. The constructor wires state, paths, log, page
 * context, mail, services, shell and page server in turn, each taking references to members built
 * before it, so the member order in the class must stay as it is. Timer ticks go straight to the
 * mail's delivery. Start() packs the environment and the start-up's callbacks together and reports
 * what fails.
 */
#include "program/handset_program.h"

#include "handset/lesson_files.h"
#include "handset/startup.h"

namespace handset {

HandsetProgram::HandsetProgram(HandsetWidgets widgets, quilvane::Environment environment)
    : widgets_(widgets),
      environment_(std::move(environment)),
      paths_(environment_.workFolder, ""),
      activityLog_(paths_, state_, environment_.clock),
      context_(state_, paths_, widgets_.browser, activityLog_, environment_.clock),
      mail_(std::make_unique<MailSystem>(state_, paths_, activityLog_, widgets_.mailScreen, widgets_.screen,
                                         widgets_.browser, widgets_.camera, environment_.clock)),
      services_(paths_, [this] { return mail_->SelectedMailPhoto(); }),
      shell_(state_, paths_, widgets_.screen, widgets_.mailScreen, widgets_.browser, *mail_),
      pageServer_(context_, shell_, state_, paths_) {
    // This runs only after every member exists, because the registered actions reach into the
    // services and the server.
    services_.Register(pageServer_);
}

HandsetProgram::~HandsetProgram() = default;

void HandsetProgram::MailPollTick() { mail_->Delivery().PollTick(); }
void HandsetProgram::VibrationTick() { mail_->Delivery().VibrationTick(); }
void HandsetProgram::NoticeTick() { mail_->Delivery().NoticeTick(); }

bool HandsetProgram::Start() {
    StartupEnvironment env;
    env.workFolder = environment_.workFolder;
    env.computerName = environment_.computerName;
    env.localIpAddress = environment_.localIpAddress;
    env.randomBelowSix = [random = environment_.randomBelow] { return random(6); };
    env.regenerateLessonFiles = [this](const std::string& folder) {
        // Lessons that could not be renewed are no failed start-up: said once, start-up goes on.
        const std::string notRenewed = RegenerateLessonFiles(folder);
        if (!notRenewed.empty()) widgets_.errors.ShowError(notRenewed);
    };
    env.connectCamera = [this] { mail_->Views().ConnectCamera(); };
    env.readProfileQuestions = [this] { services_.ReadProfileQuestions(); };
    try {
        HandsetStartup(state_, paths_, widgets_.screen, widgets_.mailScreen, widgets_.browser, env).Run();
    } catch (const NoClassroom& e) {
        widgets_.errors.ShowError(e.what());
        return false;
    } catch (const std::exception& e) {
        widgets_.errors.ShowError(e.what());
    }
    return true;
}

}  // namespace handset
