/*
 * Runs the billing-center menu until choice 0 leaves it. The drive is taken from the customer data
 * path once, before the loop, because the session builds the names of the billing-center files
 * from it. Each pass then redraws the screen, refills the window record and hands the same session
 * to the chosen function.
 */
#include "bilctr/BillingCenters.h"

#include "bilctr/BuildFile.h"
#include "bilctr/ListFile.h"
#include "bilctr/ZeroMembers.h"
#include "data/CustomerFile.h"
#include "screen/MenuSetup.h"
#include "screen/BoxStyle.h"
#include "screen/Messages.h"
#include "screen/Window.h"

namespace kw::bilctr {
namespace {

void ShowMenuScreen(BilctrSession& session) {
    screen::Screen& s = session.ctx.screen;
    const auto& shared = session.ctx.shared;
    screen::ShowHeader(s, "Billing Center Customers", shared.BusinessName(), shared.TodayDate);
    s.video.ClearRect(2, 1, 25, 80);
    screen::DrawBox(s, 2, 1, 13, 80, 0);
    s.video.SetAttribute(0);
    screen::PrintAt(
        s, 3, 2, "Before building a Billing Center File, do the following Customer Maintenance.");
    screen::PrintAt(s, 5, 3, "BILLING CENTER CUSTOMERS");
    screen::PrintAt(s, 6, 3, ".  Define and set a unique Billing Center CLASS CODE.");
    screen::PrintAt(s, 7, 3, ".  Set the ACCOUNT REP CODE equal to BT (Bill To), a reserved code.");
    screen::PrintAt(s, 9, 3, "CHARGE CLASS MEMBER CUSTOMERS");
    screen::PrintAt(s, 10, 3,
                    ".  Set the CLASS CODE and BILLING CYCLE CODE equal to the CLASS CODE");
    screen::PrintAt(s, 11, 3,
                    "   of its Billing Center.  This will establish Charge Class Membership.");
}

// Starts from a blank record, so nothing of an earlier window carries over. Cell row 0 holds the
// title and the selectable rows are 1 to 3, so option n stands in row n.
void SetUpMenu(screen::WindowRecord& w) {
    w = screen::WindowRecord{};
    w.SizeCells(3, 1);
    w.Cell(0, 1) = "Billing Center Functions      ";
    w.Cell(1, 1) = "1  Build Billing Center File  ";
    w.Cell(2, 1) = "2  List  Billing Center File  ";
    w.Cell(3, 1) = "3  Zero Charge Class Members  ";
    w.FirstRow = w.TopRow = 1;
    w.LastRow = w.BottomRow = 3;
    w.FirstCol = w.LastCol = w.LeftCol = w.RightCol = 1;
    w.CurRow = w.CurCol = 1;
    w.Style = 0;
    w.Layout = 1;
    w.RowSpacing = 1;
    w.ScrollAllowed = false;
    w.FieldAxis = 1;
    w.ScreenTop = 16;
    w.ScreenLeft = 25;
    w.PickOnMatch = true;
}

}  // namespace

void RunBillingCenters(BilctrSession& session) {
    screen::Screen& s = session.ctx.screen;
    data::PrepareFileNames(session.ctx.shared.FileTable, data::kCustomerFileEntry,
                           session.data.paths);
    // The first two characters are the drive: a DataPath of "D:CUST.MAS" gives "D:", and
    // IndexName() then returns "D:Kwc3.Idx". PrepareFileNames has to run first, as it prepares the
    // paths read here.
    session.BillingCenterDrive = session.data.paths.DataPath.substr(0, 2);
    // The menu screen's frame is drawn before any window has loaded a box set.
    screen::SelectBoxStyle(s, 0);

    while (true) {
        ShowMenuScreen(session);
        // The window record belongs to the screen and outlasts a pass, so the menu is loaded again
        // before each choice.
        SetUpMenu(s.window);
        switch (screen::RunMenu(s, "Select Option", "1")) {
            case 0:
                screen::ShowKeyBar(s, "Please Stand By...");
                return;
            case 1:
                BuildBillingCenterFile(session);
                break;
            case 2:
                ListBillingCenterFile(session);
                break;
            case 3:
                ZeroChargeClassMembers(session);
                break;
            // Any other result just draws the menu again.
            default:
                break;
        }
    }
}

}  // namespace kw::bilctr
