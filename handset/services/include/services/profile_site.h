#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "handset/page_context.h"
#include "handset/page_server.h"
#include "services/profile_files.h"
#include "services/profile_listing.h"

namespace handset {

// Templates of the profile site (relative to DataDir).
inline constexpr const char* kProfileFormTemplate = "prof/prof_new2.html";
inline constexpr const char* kProfileCreatedTemplate = "prof/prof_new3.html";
inline constexpr const char* kProfilePageTemplate = "prof/prof_data.html";
inline constexpr const char* kProfileListTemplate = "prof/prof_list.html";
inline constexpr const char* kProfileRankingTemplate = "prof/prof_best.html";
inline constexpr const char* kProfileSearchTemplate = "prof/prof_search2.html";
inline constexpr const char* kProfileDeleteListTemplate = "prof/prof_deletelist.html";
inline constexpr const char* kProfilePhotoStepTemplate = "prof/prof_edit3.html";
inline constexpr const char* kProfileEditFormTemplate = "prof/prof_edit4.html";
inline constexpr const char* kProfileSavedTemplate = "prof/prof_edit5.html";
inline constexpr const char* kProfileDeletedPage = "prof/prof_delete3.html";

// The password form goes before every occurrence of this text in a profile page.
inline constexpr const char* kPasswordFormAnchor = "<table border=";

enum class PasswordPurpose { Edit, Delete };

// The profile site's fifteen actions and the profile being worked on: the questions read at
// start-up, the answers and picture of the profile being created or edited, the profile named
// by the last password page, and the right to edit it that a passed password check gives.
class ProfileSite {
public:
    // selectedMailPhoto names the photo the mail screens last showed or took; the mail link
    // "prof_write.html" starts a profile with it.
    ProfileSite(const HandsetPaths& paths, std::function<std::string()> selectedMailPhoto);

    // Start-up: the label of question i is line i + 1 of the question file. quilvane::IoError
    // when the file cannot be read.
    void ReadQuestions();
    void Register(PageServer& server);

private:
    // Creation and viewing.
    void ShowMailPhotoForm(PageContext& ctx);  // "prof_write.html"
    void ShowForm(PageContext& ctx);           // "prof_new2.html"
    void Create(PageContext& ctx);             // "prof_new3.html"
    void CountView(PageContext& ctx);          // "prof_html"
    // Lists, ranking and search.
    void ShowList(PageContext& ctx);     // "prof_list.html"
    void ShowRanking(PageContext& ctx);  // "prof_best.html"
    void Search(PageContext& ctx);       // "prof_search2.html"
    // Editing and deletion.
    void ShowChoiceList(PageContext& ctx, PasswordPurpose purpose);    // "prof_editlist.html", "prof_deletelist.html"
    void ShowPasswordPage(PageContext& ctx, PasswordPurpose purpose);  // "prof_password.html", "..._delete_..."
    void CheckPasswordForEdit(PageContext& ctx);                       // "prof_edit2.html"
    void ShowEditForm(PageContext& ctx);                               // "prof_edit4.html"
    void SaveEdited(PageContext& ctx);                                 // "prof_edit5.html"
    void CheckPasswordAndDelete(PageContext& ctx);                     // "prof_delete2.html"

    void ShowCreationForm(PageContext& ctx, const std::string& code);
    void ShowOverview(PageContext& ctx, const char* relativeTemplate, ProfileOrder order);
    std::string RowOf(quilvane::PagePictures& pictures, const ProfileEntry& entry, const ProfileRecord& record,
                      const std::string& linkTarget, const char* linkTail) const;
    // A profile template with the picture of profilePhotoPath_ at the name marker and `content` at the
    // content marker.
    quilvane::FilledPage ProfileTemplate(PageContext& ctx, const char* relativeTemplate, const std::string& content);
    // Stores a created or edited profile (its own view file, its record, its public page), then
    // shows `shown`, the page telling the pupil so. Whole or not at all: when a step fails, the
    // files written before it are put back as they were and the step's error is thrown.
    void Store(PageContext& ctx, const std::string& profileId, const std::vector<std::string>& answers,
               const std::string& displayRows, const quilvane::FilledPage& shown);
    bool HoldsEditRight() const;
    void RefuseEdit(PageContext& ctx);
    std::optional<ProfileRecord> CheckedRecord(PageContext& ctx, PasswordPurpose purpose);
    void ShowWithPasswordForm(PageContext& ctx, const std::string& profileId, PasswordPurpose purpose,
                              const char* prompt);
    void ShowPhotoStep(PageContext& ctx);

    const HandsetPaths& paths_;
    std::function<std::string()> selectedMailPhoto_;
    std::vector<std::string> profileQuestions_ = std::vector<std::string>(kProfileQuestionCount);
    std::vector<std::string> profileAnswers_ = std::vector<std::string>(kProfileQuestionCount);
    std::string profilePhotoPath_;   // ProfilePhotoPath, relative to DataDir
    std::string currentProfileRef_;  // CurrentProfileRef
    // The ProfileId whose edit password check passed; only that profile may be edited, and
    // only until its save completes or CurrentProfileRef changes.
    std::string profileEditRight_;
};

}  // namespace handset
