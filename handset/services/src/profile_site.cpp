#include "services/profile_site.h"

#include <exception>
#include <optional>

#include "quilvane/cp932.h"
#include "quilvane/data_folder.h"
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

namespace {

// The files a store has written so far, put back as they were when a later step fails: a file
// that was not there is removed again (a half-made one too), one that was gets its old bytes
// back. A failed store thus leaves no profile behind to be found by a list or doubled by a retry.
class StoreSteps {
public:
    StoreSteps() = default;
    StoreSteps(const StoreSteps&) = delete;
    StoreSteps& operator=(const StoreSteps&) = delete;
    ~StoreSteps() {
        for (auto step = done_.rbegin(); step != done_.rend(); ++step) {
            try {
                if (step->old)
                    quilvane::ReplaceFileAtomically(step->path, *step->old);
                else
                    quilvane::UnlinkBelow(step->path);
            } catch (const std::exception&) {
                // The step's own error is the one reported.
            }
        }
    }

    template <class Fn>
    void Write(const quilvane::DataPath& path, Fn write) {
        const std::optional<quilvane::EntryFacts> facts = quilvane::FactsOf(path);
        if (!facts) {
            done_.push_back({path, std::nullopt});
            write();
            return;
        }
        // Anything but a file in its place (a folder, a link) fails the write itself.
        std::optional<std::string> old;
        if (facts->kind == quilvane::EntryFacts::Kind::File)
            old = quilvane::ReadBytes(path, quilvane::FileKind::Records);
        write();
        if (old) done_.push_back({path, std::move(old)});
    }

    // Everything stood: nothing is put back.
    void Keep() { done_.clear(); }

private:
    struct Step {
        quilvane::DataPath path;
        std::optional<std::string> old;
    };
    std::vector<Step> done_;
};

}  // namespace

void ProfileSite::Store(PageContext& ctx, const std::string& profileId, const std::vector<std::string>& answers,
                        const std::string& displayRows, const quilvane::FilledPage& shown) {
    const ProfileFiles files = ProfilePaths(paths_, profileId);
    ProfileRecord record;
    record.computer = ctx.ComputerName();
    record.photoPath = profilePhotoPath_;
    record.answers = answers;
    const quilvane::FilledPage page = ProfileTemplate(ctx, kProfilePageTemplate, displayRows);

    StoreSteps steps;
    // The view file first: it is the one written in place, so the one refused for a second name,
    // and it holds one empty line whatever the profile says. The record before the page, which
    // the handsets' lists find a profile by. Record and page are renamed into place, never cut.
    steps.Write(files.creationViewFile, [&] { quilvane::WriteAsOneLine(files.creationViewFile, ""); });
    steps.Write(files.record, [&] { WriteProfileRecord(files.record, record); });
    steps.Write(files.page, [&] { quilvane::ReplaceFileAtomically(files.page, page.Filled().Bytes() + "\r\n"); });
    // The pupil is told last: a page that cannot be shown takes the profile back with it.
    ctx.ShowScratchPage(shown, PageArea::Profile);
    steps.Keep();
}

}  // namespace handset
