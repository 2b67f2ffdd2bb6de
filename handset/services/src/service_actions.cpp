/*
 * HandsetServices builds its profile, fortune and board services from the same paths. Register
 * lets each of them register on the server first, then binds the adult, dating, price and number
 * action pages to their page functions.
 */
#include "services/service_actions.h"

#include "services/fee_statement.h"
#include "services/risk_pages.h"

namespace handset {

HandsetServices::HandsetServices(const HandsetPaths& paths, std::function<std::string()> selectedMailPhoto)
    : paths_(paths), profiles_(paths, std::move(selectedMailPhoto)), fortunes_(paths), board_(paths) {}

void HandsetServices::Register(PageServer& server) {
    fortunes_.Register(server);
    board_.Register(server);
    profiles_.Register(server);
    server.SetAction(ActionPage::Adult, [](PageContext& ctx) { ShowAdultSiteAnswer(ctx, ctx.RequestedUrl()); });
    server.SetAction(ActionPage::Meet, ShowDatingSiteRegistration);
    // Captures this: the Price action reads paths_.activityLog through this object at each call,
    // so the object must outlive the server's use of that action.
    server.SetAction(ActionPage::Price, [this](PageContext& ctx) { ShowFeeStatement(ctx, paths_.activityLog); });
    server.SetAction(ActionPage::Number, ShowAddressPage);
}

}  // namespace handset
