#pragma once
#include "handset/page_context.h"

namespace handset {

// "price.html": prices the machine's own activity log (read once) into the fee page.
void ShowFeeStatement(handset::PageContext& ctx, const quilvane::DataPath& activityLog);

}  // namespace handset
