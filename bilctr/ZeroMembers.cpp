/*
 * Explains the zeroing on the screen, asks for the plus key, then walks the customer file and
 * zeroes the balances of the charge class members. The record the walk has loaded only picks the
 * candidates; the change is made on the fresh record that the update hands to its callback. Each
 * outcome goes into one ZeroCounts, passed by reference through the walk, and the closing messages
 * are built from it.
 */
#include "bilctr/ZeroMembers.h"

#include "bilctr/BillingCenterKey.h"
#include "bilctr/CustomerWalk.h"
#include "frame/RunCutShort.h"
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
    // Without the first test a customer with both codes empty would count as a member, since two
    // empty texts are equal.
    return !c.BillCycle.empty() && c.BillCycle == c.ClassCode;
}

CustomerWalkEnd ZeroMembersOfOpenFile(BilctrSession& session, ZeroCounts& counts) {
    screen::Screen& s = session.ctx.screen;
    data::CustomerState& state = session.data.customerState;
    return VisitCustomers(session, [&](int record) {
        if (!IsChargeClassMember(state.Customer)) return true;
        const std::string code = state.Customer.Code;
        // Zeroed in the record as it is on disk now, under the lock, so that a
        // change another workstation made meanwhile is kept.
        const auto update = session.data.customers.UpdateCustomer(
            record, [](data::CustomerRecord& fresh, std::string& bytes) {
                // Tested again because the codes may have changed since the walk read the record;
                // one that is no longer a member is turned down before a balance is touched.
                if (!IsChargeClassMember(fresh)) return false;
                data::ZeroBalances(fresh);
                // The bytes are packed from the fields, so the fields have to be zeroed first.
                data::PackBalances(fresh, bytes);
                return true;
            });
        switch (update) {
            case data::CustomerFile::Update::Written:
                ++counts.zeroed;
                break;
            case data::CustomerFile::Update::Locked:
                ++counts.left;
                counts.leftCodes.push_back(code);
                s.video.Beep();
                screen::ShowMessage(s, "Customer " + code +
                                           " is in use at another workstation: NOT zeroed");
                s.video.Flush();
                break;
            // Neither count moves, so the summary speaks only of members written or found locked.
            case data::CustomerFile::Update::Unchanged:
                break;
        }
        // The answer is the same for a locked member as for a zeroed one.
        return true;
    });
}

std::string ZeroSummary(const ZeroCounts& counts) {
    // Only a count of 1 takes the singular: 2 zeroed and 1 left give "2 Charge Class Members
    // Zeroed, 1 Left (In Use)".
    std::string text = " * " + std::to_string(counts.zeroed) + " Charge Class Member" +
                       (counts.zeroed == 1 ? "" : "s") + " Zeroed";
    if (counts.left > 0) text += ", " + std::to_string(counts.left) + " Left (In Use)";
    return text + " * ";
}

void ZeroChargeClassMembers(BilctrSession& session) {
    screen::Screen& s = session.ctx.screen;
    ShowZeroScreen(s);
    if (!ConfirmWithPlus(s, "<Esc>=ABORT", "Press <+> To Zero Account Balances")) return;
    screen::ShowKeyBar(s, "Updating Balances...Please Stand By");
    screen::PrintAt(s, 23, 1, "");

    ZeroCounts counts;
    const CustomerWalkEnd end = WalkCustomers(session, BillingCenterFiles::ReadIfPresent,
                                              [&] { return ZeroMembersOfOpenFile(session, counts); });
    if (end.outcome == WalkOutcome::NotLocked) return;

    std::string left;
    // The comma goes before each code but the first: A1 and B2 become "A1, B2".
    for (const std::string& code : counts.leftCodes) left += (left.empty() ? "" : ", ") + code;
    if (!left.empty()) left = "Left: " + left;
    if (end.outcome == WalkOutcome::CutShort)
        frame::EndRunCutShort(s, "Zeroing", end.walk,
                              std::to_string(counts.zeroed) +
                                  " zeroed before it stopped, the rest NOT zeroed. " + left);
    screen::ShowKeyBar(s, ZeroSummary(counts));
    // Cut to the 80 columns of a screen row; the key bar still gives the full number left.
    if (!left.empty()) screen::ShowInfoLine(s, left.substr(0, 80));
    screen::WaitEscWithMessage(s, counts.left > 0 ? "Run Zero again for the members left"
                                                  : "Zeroing finished");
}

}  // namespace kw::bilctr
