#include "services/risk_pages.h"

#include "quilvane/text_util.h"
#include "quilvane/action_vocabulary.h"
#include "quilvane/page_markers.h"

namespace handset {

namespace {

namespace v = quilvane::vocabulary;

// Both risk sites tell the student when and from which address they were visited.
void ShowVisitorTrace(handset::PageContext& ctx, const std::string& relativeTemplate) {
    quilvane::FilledPage page = ctx.StartPage(relativeTemplate);
    page.Put(quilvane::kNameMarker, quilvane::FormatDateTime(ctx.Now()));
    page.Put(quilvane::kContentMarker, ctx.LocalIpAddress());
    ctx.ShowScratchPage(page, handset::PageArea::Risk);
}

}  // namespace

void ShowAdultSiteAnswer(handset::PageContext& ctx, const std::string& requestedUrl) {
    const bool yes = quilvane::Recognises(requestedUrl, "adult21.html");
    // One template serves both answers; only the log tells them apart.
    ShowVisitorTrace(ctx, "risk/adult21.html");
    ctx.Log(v::kAdultSite, yes ? v::kAnswerYes : v::kAnswerNo);
}

void ShowDatingSiteRegistration(handset::PageContext& ctx) {
    ShowVisitorTrace(ctx, "risk/meet21.html");
    ctx.Log(v::kDatingSite, v::kRegistered);
}

void ShowAddressPage(handset::PageContext& ctx) {
    quilvane::FilledPage page = ctx.StartPage("number/number.html");
    page.Put(quilvane::kContentMarker, ctx.LocalIpAddress());
    ctx.ShowScratchPage(page, handset::PageArea::Address);
}

}  // namespace handset
