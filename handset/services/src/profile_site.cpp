#include "services/profile_site.h"

#include "quilvane/cp932.h"
#include "quilvane/data_layout.h"
#include "quilvane/page_markers.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "services/profile_photo.h"

namespace handset {

ProfileSite::ProfileSite(const HandsetPaths& paths, std::function<std::string()> selectedMailPhoto)
    : paths_(paths), selectedMailPhoto_(std::move(selectedMailPhoto)) {}

void ProfileSite::ReadQuestions() {
    // Lines past the last question are not used by the profile pages.
    std::vector<std::string> questions(kProfileQuestionCount);
    std::size_t index = 0;
    quilvane::ForEachLine(paths_.Data(quilvane::layout::kProfileQuestionFile), quilvane::FileKind::Text,
                          [&](const std::string& line) {
                              if (index < questions.size()) questions[index] = line;
                              ++index;
                          });
    profileQuestions_ = std::move(questions);
}

void ProfileSite::Register(PageServer& server) {
    const auto on = [this, &server](ActionPage page, void (ProfileSite::*action)(PageContext&)) {
        server.SetAction(page, [this, action](PageContext& c) { (this->*action)(c); });
    };
    const auto withPurpose = [this, &server](ActionPage page,
                                             void (ProfileSite::*action)(PageContext&, PasswordPurpose),
                                             PasswordPurpose purpose) {
        server.SetAction(page, [this, action, purpose](PageContext& c) { (this->*action)(c, purpose); });
    };
    on(ActionPage::ProfWrite, &ProfileSite::ShowMailPhotoForm);
    on(ActionPage::ProfNew2, &ProfileSite::ShowForm);
    on(ActionPage::ProfNew3, &ProfileSite::Create);
    on(ActionPage::ProfList, &ProfileSite::ShowList);
    on(ActionPage::ProfBest, &ProfileSite::ShowRanking);
    on(ActionPage::ProfView, &ProfileSite::CountView);
    withPurpose(ActionPage::ProfEditList, &ProfileSite::ShowChoiceList, PasswordPurpose::Edit);
    withPurpose(ActionPage::ProfPassword, &ProfileSite::ShowPasswordPage, PasswordPurpose::Edit);
    on(ActionPage::ProfEdit2, &ProfileSite::CheckPasswordForEdit);
    on(ActionPage::ProfEdit4, &ProfileSite::ShowEditForm);
    on(ActionPage::ProfEdit5, &ProfileSite::SaveEdited);
    withPurpose(ActionPage::ProfDeleteList, &ProfileSite::ShowChoiceList, PasswordPurpose::Delete);
    withPurpose(ActionPage::ProfDeletePassword, &ProfileSite::ShowPasswordPage, PasswordPurpose::Delete);
    on(ActionPage::ProfDelete2, &ProfileSite::CheckPasswordAndDelete);
    on(ActionPage::ProfSearch2, &ProfileSite::Search);
}

quilvane::FilledPage ProfileSite::ProfileTemplate(PageContext& ctx, const char* relativeTemplate,
                                                  const std::string& content) {
    quilvane::FilledPage page = ctx.StartPage(relativeTemplate);
    page.Put(quilvane::kNameMarker, quilvane::EscapeHtml(ProfilePictureUrl(paths_, profilePhotoPath_)));
    page.Put(quilvane::kContentMarker, content);
    return page;
}

void ProfileSite::Store(PageContext& ctx, const std::string& profileId, const std::vector<std::string>& answers,
                        const std::string& displayRows) {
    const ProfileFiles files = ProfilePaths(paths_, profileId);
    // The record first: the lists find a profile by its page, so a page must never stand
    // without its record. Both are renamed into place, so a failed write never leaves a cut one.
    ProfileRecord record;
    record.computer = ctx.ComputerName();
    record.photoPath = profilePhotoPath_;
    record.answers = answers;
    WriteProfileRecord(files.record, record);
    const quilvane::FilledPage page = ProfileTemplate(ctx, kProfilePageTemplate, displayRows);
    quilvane::ReplaceFileAtomically(files.page, page.Filled().Bytes() + "\r\n");
    quilvane::WriteAsOneLine(files.creationViewFile, "");
}

}  // namespace handset
