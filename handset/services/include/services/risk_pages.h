#pragma once
#include <string>

#include "handset/page_context.h"

namespace handset {

// "adult21.html" (yes) or "adult22.html" (no): shows the visitor the time of the visit and
// the machine's address, and logs the answer that the requested URL names.
void ShowAdultSiteAnswer(handset::PageContext& ctx, const std::string& requestedUrl);

// "meet21.html": the dating site's registration, shown and logged the same way.
void ShowDatingSiteRegistration(handset::PageContext& ctx);

// "number.html": the machine's address; not logged.
void ShowAddressPage(handset::PageContext& ctx);

}  // namespace handset
