#include "profile_page_fill.h"

#include "quilvane/cp932.h"
#include "quilvane/page_markers.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "services/profile_files.h"
#include "services/profile_pages.h"
#include "services/profile_photo.h"

namespace handset {

void FillProfileTemplate(PageContext& ctx, const std::string& relativeTemplate, const std::string& content) {
    ctx.StartPage(relativeTemplate);
    ctx.ReplaceAll(quilvane::kNameMarker,
                   quilvane::EscapeHtml(ProfilePictureUrl(ctx.paths, ctx.state.profilePhotoPath)));
    ctx.ReplaceAll(quilvane::kContentMarker, content);
}

void StoreProfile(PageContext& ctx, const std::string& profileId, const std::vector<std::string>& answers,
                  const std::string& displayRows) {
    const ProfileFiles files = ProfilePaths(ctx.paths, profileId);
    // The record first: the lists find a profile by its page, so a page must never stand
    // without its record. Both are renamed into place, so a failed write never leaves a cut one.
    ProfileRecord record;
    record.computer = ctx.state.computerName;
    record.photoPath = ctx.state.profilePhotoPath;
    record.answers = answers;
    WriteProfileRecord(files.record, record);
    FillProfileTemplate(ctx, kProfilePageTemplate, displayRows);
    quilvane::ReplaceFileAtomically(files.page, quilvane::ToCp932(ctx.state.pageBuffer) + "\r\n");
    quilvane::WriteAsOneLine(files.creationViewFile, "");
}

}  // namespace handset
