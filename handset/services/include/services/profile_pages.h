#pragma once
#include <string>

#include "handset/page_context.h"
#include "handset/page_server.h"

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
// The edit form template's empty password input, left as it stands.
inline constexpr const char* kPasswordInputAnchor = "<input type=\"text\" name=\"Password\" size=\"20\">";

// Creation and viewing.
void ShowMailPhotoProfileForm(PageContext& ctx);  // "prof_write.html"
void ShowProfileForm(PageContext& ctx);           // "prof_new2.html"
void CreateProfile(PageContext& ctx);             // "prof_new3.html"
void CountProfileView(PageContext& ctx);          // "prof_html"

// Lists, ranking and search.
void ShowProfileList(PageContext& ctx);     // "prof_list.html"
void ShowProfileRanking(PageContext& ctx);  // "prof_best.html"
void SearchProfiles(PageContext& ctx);      // "prof_search2.html"

// Editing and deletion.
enum class PasswordPurpose { Edit, Delete };
void ShowProfileChoiceList(PageContext& ctx, PasswordPurpose purpose);  // "prof_editlist.html", "prof_deletelist.html"
void ShowPasswordPage(PageContext& ctx, PasswordPurpose purpose);  // "prof_password.html", "prof_delete_password.html"
void CheckPasswordForEdit(PageContext& ctx);                       // "prof_edit2.html"
void ShowProfileEditForm(PageContext& ctx);                        // "prof_edit4.html"
void SaveEditedProfile(PageContext& ctx);                          // "prof_edit5.html"
void CheckPasswordAndDelete(PageContext& ctx);                     // "prof_delete2.html"

// Registers every profile action with the page server.
void RegisterProfileActions(PageServer& server);

}  // namespace handset
