#pragma once
#include <string>
#include <vector>

#include "handset/view_mode.h"

namespace handset {

// The profile site's questions, and so the answers of a profile: question 0 is the password.
inline constexpr int kProfileQuestionCount = 31;

// The state that several parts of the handset read and write; it lives as long as the
// program and nothing of it is saved at exit. Mail tables live with the mail logic.
struct HandsetState {
    std::string computerName;
    std::string localIpAddress;
    ViewMode viewMode = ViewMode::Web;
    int savedTop = 0;
    int savedLeft = 0;
    bool navigationBusy = false;
    bool boardFormShown = false;
    std::string bodyLink;
    std::string activityAction;
    std::string activityDetail;
    std::string fortuneSubject;
    std::string pageBuffer;
    std::string selectedMailPhoto;
    std::string profilePhotoPath;
    std::vector<std::string> profileAnswers = std::vector<std::string>(kProfileQuestionCount);
    std::vector<std::string> profileQuestions = std::vector<std::string>(kProfileQuestionCount);
    std::string currentProfileRef;
    // The ProfileId whose edit password check passed; only that profile may be edited, and
    // only until its save completes or CurrentProfileRef changes.
    std::string profileEditRight;
    bool cameraAvailable = false;  // the capture window exists
};

}  // namespace handset
