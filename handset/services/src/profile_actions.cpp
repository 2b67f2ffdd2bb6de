/*
 * Binds each profile page action to its handler. Editing and deleting share the choice-list and
 * password-page handlers. Each lambda tells them apart by the PasswordPurpose it passes, and that
 * purpose decides whether the password form posts to the edit check or the delete check.
 */
#include "services/profile_pages.h"

namespace handset {

void RegisterProfileActions(PageServer& server) {
    server.SetAction(ActionPage::ProfWrite, ShowMailPhotoProfileForm);
    server.SetAction(ActionPage::ProfNew2, ShowProfileForm);
    server.SetAction(ActionPage::ProfNew3, CreateProfile);
    server.SetAction(ActionPage::ProfList, ShowProfileList);
    server.SetAction(ActionPage::ProfBest, ShowProfileRanking);
    server.SetAction(ActionPage::ProfView, CountProfileView);
    server.SetAction(ActionPage::ProfEditList, [](PageContext& c) { ShowProfileChoiceList(c, PasswordPurpose::Edit); });
    server.SetAction(ActionPage::ProfPassword, [](PageContext& c) { ShowPasswordPage(c, PasswordPurpose::Edit); });
    server.SetAction(ActionPage::ProfEdit2, CheckPasswordForEdit);
    server.SetAction(ActionPage::ProfEdit4, ShowProfileEditForm);
    server.SetAction(ActionPage::ProfEdit5, SaveEditedProfile);
    server.SetAction(ActionPage::ProfDeleteList,
                     [](PageContext& c) { ShowProfileChoiceList(c, PasswordPurpose::Delete); });
    server.SetAction(ActionPage::ProfDeletePassword,
                     [](PageContext& c) { ShowPasswordPage(c, PasswordPurpose::Delete); });
    server.SetAction(ActionPage::ProfDelete2, CheckPasswordAndDelete);
    server.SetAction(ActionPage::ProfSearch2, SearchProfiles);
}

}  // namespace handset
