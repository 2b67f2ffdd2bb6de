#include "profile_page_fill.h"
#include "quilvane/action_vocabulary.h"
#include "quilvane/text_file.h"
#include "services/profile_files.h"
#include "services/profile_pages.h"
#include "services/profile_password.h"
#include "services/profile_photo.h"
#include "services/profile_questions.h"

namespace handset {

namespace {

namespace v = quilvane::vocabulary;

void ShowCreationForm(PageContext& ctx, const std::string& code) {
    ctx.state.pageBuffer.clear();
    ctx.state.profilePhotoPath = ResolveProfilePhoto(ctx.paths, code);
    const std::string rows = QuestionRows(QuestionRowKind::Form, ctx.state.profileQuestions, {});
    FillProfileTemplate(ctx, kProfileFormTemplate, rows);
    ctx.ShowScratchPage(PageArea::Profile);
}

}  // namespace

void ShowMailPhotoProfileForm(PageContext& ctx) {
    ShowCreationForm(ctx, PhotoCodeOfMailPhoto(ctx.state.selectedMailPhoto));
}

void ShowProfileForm(PageContext& ctx) { ShowCreationForm(ctx, ctx.ReadFormField(0)); }

void CreateProfile(PageContext& ctx) {
    HandsetState& state = ctx.state;
    state.pageBuffer.clear();
    // A new profile starts empty: nothing of a profile loaded earlier leaks into it.
    std::vector<std::string> answers(kProfileQuestionCount);
    for (int i = 0; i < kProfileQuestionCount; ++i) {
        const int element = AnswerElement(state.profileQuestions, i);
        if (element >= 0) answers[i] = ctx.ReadFormField(element);
    }
    if (answers[1].empty()) answers[1] = DefaultNickname();
    const std::string password = answers[0];
    answers[0].clear();
    state.profileAnswers = answers;

    const std::string rows = QuestionRows(QuestionRowKind::Display, state.profileQuestions, answers);
    FillProfileTemplate(ctx, kProfileCreatedTemplate, rows);
    ctx.ShowScratchPage(PageArea::Profile);

    const std::string id = NewProfileId(ctx.paths, ctx.clock.Now(), state.computerName);
    state.currentProfileRef = id;
    state.profileEditRight.clear();

    answers[0] = HashProfilePassword(password);
    state.profileAnswers[0] = answers[0];
    StoreProfile(ctx, id, answers, rows);
    ctx.Log(v::kProfile, v::kProfileCreated);
}

void CountProfileView(PageContext& ctx) {
    ctx.state.pageBuffer.clear();
    const std::string id = ProfileUrlId(ctx.RequestedUrl());
    if (id.empty()) return;
    quilvane::WriteAsOneLine(ProfileViewFile(ctx.paths, id, ctx.clock.Now(), ctx.state.computerName), "");
    ctx.Log(v::kProfile, v::kProfileViewed);
}

}  // namespace handset
