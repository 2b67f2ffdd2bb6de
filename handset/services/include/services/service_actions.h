#pragma once
#include <functional>
#include <string>

#include "handset/page_server.h"

namespace services {

// Registers the fee statement, the board, the adult and dating sites, the address page and
// the five fortunes with the page server. The adult site's answer is named by the URL being
// served, which requestedUrl gives while an action runs.
void RegisterServiceActions(handset::PageServer& server, std::function<std::string()> requestedUrl);

}  // namespace services
