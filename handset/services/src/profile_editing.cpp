#include <optional>

#include "quilvane/action_vocabulary.h"
#include "quilvane/data_layout.h"
#include "quilvane/file_search.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "services/profile_files.h"
#include "services/profile_site.h"
#include "services/profile_password.h"
#include "services/profile_photo.h"
#include "services/profile_questions.h"

namespace handset {

namespace {

namespace v = quilvane::vocabulary;

constexpr const char* kPrompt = "　↓パスワード<br>";
constexpr const char* kRetryPrompt = "　パスワードが異なります<br>↓再入力してください<br>";

std::string PasswordForm(PasswordPurpose purpose, const char* prompt) {
    const bool editing = purpose == PasswordPurpose::Edit;
    std::string form = editing ? "<form method=\"post\" action=\"prof_edit2.html\">"
                               : "<form method=\"post\" action=\"prof_delete2.html\">";
    form += prompt;
    form += "<input type=\"text\" name=\"myPassword\"><br>";
    form += editing ? "<input name=\"submit\" type=\"submit\" value=\" 編集する \">"
                    : "<input name=\"submit\" type=\"submit\" value=\" 削除する \">";
    form += "</form>";
    return form;
}

}  // namespace

// The profile's public page with the password form before each of its tables.
void ProfileSite::ShowWithPasswordForm(PageContext& ctx, const std::string& profileId, PasswordPurpose purpose,
                                       const char* prompt) {
    quilvane::FilledPage page = ctx.StartPage(std::string(quilvane::layout::kProfilePages) + profileId + ".html");
    page.Put(kPasswordFormAnchor, PasswordForm(purpose, prompt) + kPasswordFormAnchor);
    ctx.ShowScratchPage(page, PageArea::Profile);
}

bool ProfileSite::HoldsEditRight() const {
    return !profileEditRight_.empty() && profileEditRight_ == currentProfileRef_;
}

// An edit step without a passed check: the profile's password page once more, nothing written.
void ProfileSite::RefuseEdit(PageContext& ctx) {
    if (!IsPlainProfileId(currentProfileRef_)) return;
    ShowWithPasswordForm(ctx, currentProfileRef_, PasswordPurpose::Edit, kPrompt);
}

// Reads the record of CurrentProfileRef and checks the typed password against it; on a
// mismatch the password page comes back with the error texts. Nothing is loaded either way.
std::optional<ProfileRecord> ProfileSite::CheckedRecord(PageContext& ctx, PasswordPurpose purpose) {
    const std::string typed = ctx.ReadFormField(0);
    const std::string id = currentProfileRef_;
    if (!IsPlainProfileId(id)) return std::nullopt;
    ProfileRecord record = ReadProfileRecord(ProfilePaths(paths_, id).record);
    if (CheckProfilePassword(typed, record.answers[0])) return record;
    ShowWithPasswordForm(ctx, id, purpose, kRetryPrompt);
    return std::nullopt;
}

void ProfileSite::ShowPhotoStep(PageContext& ctx) {
    const std::string code = PhotoCodeOfPath(profilePhotoPath_);
    ctx.ShowScratchPage(
        ProfileTemplate(ctx, kProfilePhotoStepTemplate,
                        "<input type=\"text\" name=\"PhotoPassword\" value=\"" + quilvane::EscapeHtml(code) + "\">"),
        PageArea::Profile);
}

void ProfileSite::ShowPasswordPage(PageContext& ctx, PasswordPurpose purpose) {
    const std::string id = ProfileUrlId(ctx.RequestedUrl());
    if (id.empty()) return;
    currentProfileRef_ = id;
    profileEditRight_.clear();
    ShowWithPasswordForm(ctx, id, purpose, kPrompt);
}

void ProfileSite::CheckPasswordForEdit(PageContext& ctx) {
    const std::optional<ProfileRecord> record = CheckedRecord(ctx, PasswordPurpose::Edit);
    if (!record) return;
    profileAnswers_ = record->answers;
    profilePhotoPath_ = record->photoPath;
    profileEditRight_ = currentProfileRef_;
    ShowPhotoStep(ctx);
}

void ProfileSite::ShowEditForm(PageContext& ctx) {
    if (!HoldsEditRight()) return RefuseEdit(ctx);
    profilePhotoPath_ = ResolveProfilePhoto(paths_, ctx.ReadFormField(0));
    // The template's empty password input stays as it is: no password is ever put in a page.
    ctx.ShowScratchPage(ProfileTemplate(ctx, kProfileEditFormTemplate,
                                        QuestionRows(QuestionRowKind::Prefilled, profileQuestions_, profileAnswers_)),
                        PageArea::Profile);
}

void ProfileSite::SaveEdited(PageContext& ctx) {
    if (!HoldsEditRight()) return RefuseEdit(ctx);
    std::vector<std::string> answers = profileAnswers_;
    answers.resize(kProfileQuestionCount);
    for (int i = 0; i < kProfileQuestionCount; ++i) {
        const int element = AnswerElement(profileQuestions_, i);
        if (element < 0) continue;
        std::string typed = ctx.ReadFormField(element);
        if (i > 0) {
            answers[i] = std::move(typed);
        } else if (!typed.empty()) {
            answers[0] = HashProfilePassword(typed);
        }
    }
    // An older record's plain-text password is stored hashed from now on.
    if (!IsPasswordHashForm(answers[0])) answers[0] = HashProfilePassword(answers[0]);
    if (answers[1].empty()) answers[1] = DefaultNickname();
    profileAnswers_ = answers;

    const std::string rows = QuestionRows(QuestionRowKind::Display, profileQuestions_, answers);
    const quilvane::FilledPage saved = ProfileTemplate(ctx, kProfileSavedTemplate, rows);

    // Stored before the pupil is told so: a failed store leaves him on the form with the error.
    Store(ctx, currentProfileRef_, answers, rows, saved);
    profileEditRight_.clear();
    ctx.Log(v::kProfile, v::kProfileEdited);
}

void ProfileSite::CheckPasswordAndDelete(PageContext& ctx) {
    if (!CheckedRecord(ctx, PasswordPurpose::Delete)) return;
    // A page already gone is no failure: the notice is shown all the same. A page that stays
    // (no right to delete it, another program holds it) is reported instead of the notice.
    quilvane::RemoveFile(ProfilePaths(paths_, currentProfileRef_).page);
    ctx.ShowPage(paths_.Data(kProfileDeletedPage).Full());
}

}  // namespace handset
