#include "profile_page_fill.h"

#include "quilvane/cp932.h"
#include "quilvane/page_markers.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "services/profile_files.h"

namespace handset {

void FillProfileTemplate(PageContext& ctx, const std::string& relativeTemplate, const std::string& content) {
    ctx.StartPage(relativeTemplate);
    ctx.ReplaceAll(quilvane::kNameMarker, quilvane::EscapeHtml(ctx.paths.Data(ctx.state.profilePhotoPath)));
    ctx.ReplaceAll(quilvane::kContentMarker, content);
}

void WriteProfilePage(PageContext& ctx, const std::string& profileId) {
    // Renamed into place, so a failed write never leaves a cut page behind.
    quilvane::ReplaceFileAtomically(ProfilePaths(ctx.paths, profileId).page,
                                    quilvane::ToCp932(ctx.state.pageBuffer) + "\r\n");
}

}  // namespace handset
