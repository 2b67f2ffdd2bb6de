#include <optional>

#include "profile_page_fill.h"
#include "quilvane/action_vocabulary.h"
#include "quilvane/data_layout.h"
#include "quilvane/file_search.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "services/profile_files.h"
#include "services/profile_pages.h"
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

// The profile's public page with the password form before each of its tables.
void ShowProfileWithPasswordForm(PageContext& ctx, const std::string& profileId, PasswordPurpose purpose,
                                 const char* prompt) {
    ctx.StartPage(std::string(quilvane::layout::kProfilePages) + profileId + ".html");
    ctx.ReplaceAll(kPasswordFormAnchor, PasswordForm(purpose, prompt) + kPasswordFormAnchor);
    ctx.ShowScratchPage(PageArea::Profile);
}

bool HoldsEditRight(const HandsetState& state) {
    return !state.profileEditRight.empty() && state.profileEditRight == state.currentProfileRef;
}

// An edit step without a passed check: the profile's password page once more, nothing written.
void RefuseEdit(PageContext& ctx) {
    if (!IsPlainProfileId(ctx.state.currentProfileRef)) return;
    ShowProfileWithPasswordForm(ctx, ctx.state.currentProfileRef, PasswordPurpose::Edit, kPrompt);
}

// Reads the record of CurrentProfileRef and checks the typed password against it; on a
// mismatch the password page comes back with the error texts. Nothing is loaded either way.
std::optional<ProfileRecord> CheckedRecord(PageContext& ctx, PasswordPurpose purpose) {
    const std::string typed = ctx.ReadFormField(0);
    const std::string id = ctx.state.currentProfileRef;
    if (!IsPlainProfileId(id)) return std::nullopt;
    ProfileRecord record = ReadProfileRecord(ProfilePaths(ctx.paths, id).record);
    if (CheckProfilePassword(typed, record.answers[0])) return record;
    ShowProfileWithPasswordForm(ctx, id, purpose, kRetryPrompt);
    return std::nullopt;
}

void ShowPhotoStep(PageContext& ctx) {
    const std::string code = PhotoCodeOfPath(ctx.state.profilePhotoPath);
    FillProfileTemplate(ctx, kProfilePhotoStepTemplate,
                        "<input type=\"text\" name=\"PhotoPassword\" value=\"" + quilvane::EscapeHtml(code) + "\">");
    ctx.ShowScratchPage(PageArea::Profile);
}

}  // namespace

void ShowPasswordPage(PageContext& ctx, PasswordPurpose purpose) {
    ctx.state.pageBuffer.clear();
    const std::string id = ProfileUrlId(ctx.RequestedUrl());
    if (id.empty()) return;
    ctx.state.currentProfileRef = id;
    ctx.state.profileEditRight.clear();
    ShowProfileWithPasswordForm(ctx, id, purpose, kPrompt);
}

void CheckPasswordForEdit(PageContext& ctx) {
    HandsetState& state = ctx.state;
    state.pageBuffer.clear();
    const std::optional<ProfileRecord> record = CheckedRecord(ctx, PasswordPurpose::Edit);
    if (!record) return;
    state.profileAnswers = record->answers;
    state.profilePhotoPath = record->photoPath;
    state.profileEditRight = state.currentProfileRef;
    ShowPhotoStep(ctx);
}

void ShowProfileEditForm(PageContext& ctx) {
    HandsetState& state = ctx.state;
    state.pageBuffer.clear();
    if (!HoldsEditRight(state)) return RefuseEdit(ctx);
    state.profilePhotoPath = ResolveProfilePhoto(ctx.paths, ctx.ReadFormField(0));
    // The template's empty password input stays as it is: no password is ever put in a page.
    FillProfileTemplate(ctx, kProfileEditFormTemplate,
                        QuestionRows(QuestionRowKind::Prefilled, state.profileQuestions, state.profileAnswers));
    ctx.ShowScratchPage(PageArea::Profile);
}

void SaveEditedProfile(PageContext& ctx) {
    HandsetState& state = ctx.state;
    state.pageBuffer.clear();
    if (!HoldsEditRight(state)) return RefuseEdit(ctx);
    std::vector<std::string> answers = state.profileAnswers;
    answers.resize(kProfileQuestionCount);
    for (int i = 0; i < kProfileQuestionCount; ++i) {
        const int element = AnswerElement(state.profileQuestions, i);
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
    state.profileAnswers = answers;

    const std::string rows = QuestionRows(QuestionRowKind::Display, state.profileQuestions, answers);
    FillProfileTemplate(ctx, kProfileSavedTemplate, rows);
    ctx.ShowScratchPage(PageArea::Profile);

    const std::string id = state.currentProfileRef;
    StoreProfile(ctx, id, answers, rows);
    state.profileEditRight.clear();
    ctx.Log(v::kProfile, v::kProfileEdited);
}

void CheckPasswordAndDelete(PageContext& ctx) {
    ctx.state.pageBuffer.clear();
    if (!CheckedRecord(ctx, PasswordPurpose::Delete)) return;
    // A page already gone is no failure: the notice is shown all the same. A page that stays
    // (no right to delete it, another program holds it) is reported instead of the notice.
    quilvane::RemoveFile(ProfilePaths(ctx.paths, ctx.state.currentProfileRef).page);
    ctx.ShowPage(ctx.paths.Data(kProfileDeletedPage).Full());
}

}  // namespace handset
