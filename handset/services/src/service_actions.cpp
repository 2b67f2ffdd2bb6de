#include "services/service_actions.h"

#include "services/board.h"
#include "services/fee_statement.h"
#include "services/fortune_pages.h"
#include "services/profile_pages.h"
#include "services/risk_pages.h"

namespace handset {

void RegisterServiceActions(handset::PageServer& server) {
    using handset::ActionPage;
    server.SetAction(ActionPage::Fortune12, ShowNameFortune);
    server.SetAction(ActionPage::Fortune22, ShowBirthdayFortune);
    server.SetAction(ActionPage::Fortune32, ShowMailAddressFortune);
    server.SetAction(ActionPage::Fortune42, ShowPhoneNumberFortune);
    server.SetAction(ActionPage::Fortune52, ShowCompatibilityFortune);
    server.SetAction(ActionPage::Board, ShowBoard);
    server.SetAction(ActionPage::Adult,
                     [](handset::PageContext& ctx) { ShowAdultSiteAnswer(ctx, ctx.RequestedUrl()); });
    server.SetAction(ActionPage::Meet, ShowDatingSiteRegistration);
    server.SetAction(ActionPage::Price, ShowFeeStatement);
    server.SetAction(ActionPage::Number, ShowAddressPage);
    RegisterProfileActions(server);
}

}  // namespace handset
