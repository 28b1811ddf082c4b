// The main menu: its screen, each choice coming back to it, and Esc handing
// over to CUSMNT.
#include <gtest/gtest.h>

#include "bilctr/BillingCenters.h"
#include "tests/bilctr/BilctrFixture.h"

namespace kw::bilctr {
namespace {

using testing::Customer;

class BillingCentersTest : public testing::BilctrFixture {
  protected:
    frame::ProgramOutcome Menu(const std::string& script) {
        return Run(script, [](BilctrSession& s) {
            s.BillingCenterDrive.clear();  // found by the preparation
            RunBillingCenters(s);
        });
    }
};

TEST_F(BillingCentersTest, MenuScreenAndEscHandsOverToCusmnt) {
    const auto outcome = Menu("<SNAP> <ESC>");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.exitProgram, "CUSMNT");
    const auto& menu = SnapAt(0);
    EXPECT_EQ(menu.At(1, 2, "Billing Center Customers"), "Billing Center Customers");
    EXPECT_EQ(menu.At(3, 2,
                      "Before building a Billing Center File, do the following Customer "
                      "Maintenance."),
              "Before building a Billing Center File, do the following Customer Maintenance.");
    EXPECT_EQ(menu.At(11, 3,
                      "   of its Billing Center.  This will establish Charge Class "
                      "Membership."),
              "   of its Billing Center.  This will establish Charge Class Membership.");
    EXPECT_NE(menu.Row(15).find("Billing Center Functions      "), std::string::npos);
    for (const char* item : {"1  Build Billing Center File  ", "2  List  Billing Center File  ",
                             "3  Zero Charge Class Members  "}) {
        bool shown = false;
        for (int row = 17; row <= 19; ++row) shown |= menu.Row(row).find(item) != std::string::npos;
        EXPECT_TRUE(shown) << item;
    }
    EXPECT_NE(menu.Row(25).find("Select Option"), std::string::npos);
    EXPECT_NE(Last().Row(22).find("Please Stand By..."), std::string::npos);
    // The frame of rows 2 to 13 is drawn in box characters from the first
    // display on, before any window has loaded a box set.
    EXPECT_EQ(menu.Char(2, 1), 201);
    EXPECT_EQ(menu.Char(2, 40), 205);
    EXPECT_EQ(menu.Char(7, 80), 186);
    EXPECT_EQ(menu.Char(13, 1), 200);
    EXPECT_EQ(menu.Char(13, 80), 188);
}

TEST_F(BillingCentersTest, EachFunctionComesBackToTheMenu) {
    AddCustomer(Customer("HARBOR    ", "HARBOR", "", "A", "12", "1", "BT"));
    // Build, list (one line, then Enter), zero (no billing-center message:
    // the file is there now; Esc after its counts), then Esc.
    const auto outcome = Menu("1 + <SNAP> 2 <ENTER> <SNAP> 3 + <ESC> <SNAP> <ESC>");
    EXPECT_EQ(outcome.status, 0) << outcome.message;
    EXPECT_EQ(outcome.exitProgram, "CUSMNT");
    for (std::size_t n = 0; n < 3; ++n)
        EXPECT_NE(SnapAt(n).Row(25).find("Select Option"), std::string::npos) << n;
    EXPECT_TRUE(dir.Exists("Kwc3.Idx"));
    EXPECT_EQ(dir.Read("Kwc3.Mas").substr(0, 24), "12HARBOR    HARBOR    \r\n");
}

}  // namespace
}  // namespace kw::bilctr
