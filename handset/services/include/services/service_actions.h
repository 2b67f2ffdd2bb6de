#pragma once
#include "handset/page_server.h"

namespace handset {

// Registers the profile site, the fee statement, the board, the adult and dating sites, the address page and
// the five fortunes with the page server. The adult site's answer is named by the URL being
// served.
void RegisterServiceActions(handset::PageServer& server);

}  // namespace handset
