#include "profile_page_fill.h"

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
    quilvane::WriteAsOneLine(ProfilePaths(ctx.paths, profileId).page, ctx.state.pageBuffer);
}

}  // namespace handset
