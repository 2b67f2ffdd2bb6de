/*
 * Shows the profile creation form, creates a profile from it and counts profile views. Both form
 * entries resolve a photo code into profilePhotoPath_ before the empty form is shown. Create then
 * reads the answers, stores the record under a new id with the password hashed, and leaves
 * currentProfileRef_ on that id with no edit right.
 */
#include "quilvane/action_vocabulary.h"
#include "quilvane/text_file.h"
#include "services/profile_files.h"
#include "services/profile_password.h"
#include "services/profile_photo.h"
#include "services/profile_questions.h"
#include "services/profile_site.h"

namespace handset {

namespace v = quilvane::vocabulary;

void ProfileSite::ShowCreationForm(PageContext& ctx, const std::string& code) {
    profilePhotoPath_ = ResolveProfilePhoto(paths_, code);
    const std::string rows = QuestionRows(QuestionRowKind::Form, profileQuestions_, {});
    ctx.ShowScratchPage(ProfileTemplate(ctx, kProfileFormTemplate, rows), PageArea::Profile);
}

void ProfileSite::ShowMailPhotoForm(PageContext& ctx) {
    ShowCreationForm(ctx, PhotoCodeOfMailPhoto(selectedMailPhoto_()));
}

void ProfileSite::ShowForm(PageContext& ctx) { ShowCreationForm(ctx, ctx.ReadFormField(0)); }

void ProfileSite::Create(PageContext& ctx) {
    // A new profile starts empty: nothing of a profile loaded earlier leaks into it.
    std::vector<std::string> answers(kProfileQuestionCount);
    for (int i = 0; i < kProfileQuestionCount; ++i) {
        const int element = AnswerElement(profileQuestions_, i);
        // A negative element means the question has no form input, so its answer stays empty.
        if (element >= 0) answers[i] = ctx.ReadFormField(element);
    }
    if (answers[1].empty()) answers[1] = DefaultNickname();
    const std::string password = answers[0];
    // Cleared before the rows are built, so the shown page never carries the password; only the
    // stored record gets its hash.
    answers[0].clear();
    profileAnswers_ = answers;

    const std::string rows = QuestionRows(QuestionRowKind::Display, profileQuestions_, answers);
    const quilvane::FilledPage created = ProfileTemplate(ctx, kProfileCreatedTemplate, rows);

    const std::string id = NewProfileId(paths_, ctx.Now(), ctx.ComputerName());
    currentProfileRef_ = id;
    // A fresh profile grants no edit right: editing it still needs a passed password check.
    profileEditRight_.clear();

    answers[0] = HashProfilePassword(password);
    profileAnswers_[0] = answers[0];
    // Stored before the pupil is told so: a failed store leaves him on the form with the error.
    Store(ctx, id, answers, rows, created);
    ctx.Log(v::kProfile, v::kProfileCreated);
}

void ProfileSite::CountView(PageContext& ctx) {
    const std::string id = ProfileUrlId(ctx.RequestedUrl());
    // A URL without a profile id writes and logs nothing; otherwise each view writes one empty
    // file.
    if (id.empty()) return;
    quilvane::WriteAsOneLine(ProfileViewFile(paths_, id, ctx.Now(), ctx.ComputerName()), "");
    ctx.Log(v::kProfile, v::kProfileViewed);
}

}  // namespace handset
