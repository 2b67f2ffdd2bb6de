#include "handset/startup.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handset/lesson_files.h"
#include "handset/screen_area.h"
#include "quilvane/data_folder.h"
#include "quilvane/data_layout.h"
#include "quilvane/start_checks.h"
#include "quilvane/text_file.h"

namespace handset {

const char* const HandsetStartup::kStartSkins[6] = {
    "body_picture/smartphoneK.bmp", "body_picture/smartphoneW.bmp", "body_picture/smartphoneB.bmp",
    "body_picture/smartphoneR.bmp", "body_picture/smartphoneY.bmp", "body_picture/smartphoneG.bmp",
};

constexpr int kMailPollMs = 25000;

HandsetStartup::HandsetStartup(HandsetState& state, HandsetPaths& paths, HandsetScreen& screen, MailScreen& mailScreen,
                               quilvane::Browser& browser, StartupEnvironment env)
    : state_(state), paths_(paths), screen_(screen), mailScreen_(mailScreen), browser_(browser), env_(std::move(env)) {}

void HandsetStartup::Run() {
    CheckClassroom();
    try {
        RunSteps();
    } catch (...) {
        WearFirstSkin();
        throw;
    }
}

// The phone keeps its first skin, and with it its shape, when start-up stops before its
// own choice. The step's error is the one reported: should this skin be unreadable too, the
// window stays undressed.
void HandsetStartup::WearFirstSkin() noexcept {
    try {
        screen_.LoadSkin(HandsetPaths(env_.workFolder, "").data.LoadablePicture(kStartSkins[0]));
    } catch (...) {
    }
}

// What start-up needs before it can put up a phone at all: the lessons (with their templates
// and the lock file beside them) and the skins. Anything less is no classroom, said in one
// message rather than as the first step that trips over it.
void HandsetStartup::CheckClassroom() const {
    namespace layout = quilvane::layout;
    static constexpr std::string_view kNeeded[] = {std::string_view(), layout::kLessonContents, layout::kSkins};
    const std::optional<std::string> missing =
        quilvane::FirstMissingFolder(HandsetPaths(env_.workFolder, "").data, kNeeded);
    if (!missing) return;
    throw NoClassroom("このフォルダには教室のデータがありません: " + env_.workFolder + "\n" +
                      "必要なもの: data/ フォルダと、その中の " + std::string(layout::kLessonContents) + " と " +
                      std::string(layout::kSkins) + "\n" + "見つからないもの: data/" + *missing);
}

// Everything start-up writes, asked before the first of it is written.
void HandsetStartup::CheckWritable() const {
    using Kind = quilvane::WriteTarget::Kind;
    std::vector<quilvane::WriteTarget> targets;
    for (const quilvane::DataPath* file :
         {&paths_.activityLog, &paths_.boardStore, &paths_.sentMailLog, &paths_.mailboxFile})
        targets.push_back({Kind::File, *file});
    for (const quilvane::DataPath& folder : LessonFileFolders(env_.workFolder)) targets.push_back({Kind::Folder, folder});
    if (const std::optional<quilvane::WriteRefusal> refusal = quilvane::FirstRefusedWrite(targets))
        throw quilvane::StartRefused(quilvane::NotWritableMessage(*refusal));
}

void HandsetStartup::RunSteps() {
    screen_.ShowSkinPanel(false);
    screen_.ShowMailPanel(false);
    mailScreen_.SetShown(MailWidget::CameraPanel, false);
    mailScreen_.SetShown(MailWidget::PhotoPanel, false);
    mailScreen_.SetShown(MailWidget::SendNotice, false);
    browser_.Place(screen_area::kLeft, screen_area::kTop, screen_area::kBrowserWidth, screen_area::kBrowserHeight);
    mailScreen_.SetText(MailWidget::SubjectField, "");
    mailScreen_.SetText(MailWidget::BodyField, "");
    state_.viewMode = ViewMode::Web;
    screen_.StartMailPoll(kMailPollMs);
    mailScreen_.StopVibrationTimer();
    mailScreen_.StopNoticeTimer();

    paths_ = HandsetPaths(env_.workFolder, "");
    browser_.Navigate(paths_.startPage);

    state_.computerName = env_.computerName();
    paths_ = HandsetPaths(env_.workFolder, state_.computerName);
    state_.localIpAddress = env_.localIpAddress();
    CheckWritable();

    env_.regenerateLessonFiles(env_.workFolder);

    env_.connectCamera();
    env_.readProfileQuestions();

    for (const quilvane::DataPath* file :
         {&paths_.activityLog, &paths_.boardStore, &paths_.sentMailLog, &paths_.mailboxFile})
        quilvane::CreateIfMissing(*file);

    screen_.LoadSkin(paths_.data.LoadablePicture(kStartSkins[env_.randomBelowSix()]));
}

}  // namespace handset
