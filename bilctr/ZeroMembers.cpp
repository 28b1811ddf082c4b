#include "bilctr/ZeroMembers.h"

#include "bilctr/BillingCenterKey.h"
#include "bilctr/CustomerWalk.h"
#include "bilctr/PlusPrompt.h"
#include "screen/BoxStyle.h"
#include "screen/Messages.h"

namespace kw::bilctr {
namespace {

void ShowZeroScreen(screen::Screen& s) {
    s.video.ClearRect(2, 1, 25, 80);
    screen::DrawBox(s, 3, 1, 14, 80, 0);
    s.video.SetAttribute(0);
    screen::PrintAt(s, 5, 5, "      Zero ALL CHARGE CLASS MEMBER Account Balances");
    screen::PrintAt(s, 7, 5, "This procedure zeros the balances of all customers whose CLASS CODE");
    screen::PrintAt(s, 8, 5, "is the same as their BILLING CYCLE CODE.  Charge Class Members");
    screen::PrintAt(s, 9, 5, "form a group who may post Charge Pick-Ups to a Billing Center.");
    screen::PrintAt(s, 11, 5,
                    "Since all Charge Pick-Ups are posted to the Billing Center customer,");
    screen::PrintAt(s, 12, 5, "Account Balances of Charge Class Members would normally be zero.");
    screen::PrintAtAttr(s, 15, 5, "NOTE: This function needs to be run only one time to insure", 1);
    screen::PrintAt(s, 16, 5, "      statements ARE NOT generated for Charge Class Members.");
}

}  // namespace

bool IsChargeClassMember(const data::CustomerRecord& c) {
    return !c.BillCycle.empty() && c.BillCycle == c.ClassCode;
}

void ZeroBalances(data::CustomerRecord& c) {
    for (base::DecimalReal* field :
         {&c.PreviousBalance, &c.CurrentPayments, &c.CurrentCharges, &c.CurrentBalance,
          &c.CurrentFinanceCharges, &c.YtdFinanceCharges, &c.PtdFinanceCharges, &c.Age1, &c.Age2,
          &c.Age3})
        *field = base::DecimalReal{};
}

void ZeroChargeClassMembers(BilctrSession& session) {
    screen::Screen& s = session.ctx.screen;
    ShowZeroScreen(s);
    if (!ConfirmWithPlus(s, "<Esc>=ABORT", "Press <+> To Zero Account Balances")) return;
    screen::ShowKeyBar(s, "Updating Balances...Please Stand By");
    screen::PrintAt(s, 23, 1, "");

    data::CustomerState& state = session.data.customerState;
    WalkCustomers(session, BillingCenterData::ReadIfPresent, [&] {
        return VisitCustomers(session, [&](int record) {
            if (!IsChargeClassMember(state.Customer)) return true;
            ZeroBalances(state.Customer);
            session.data.customers.WriteCustomer(record);
            return true;
        });
    });
}

}  // namespace kw::bilctr
