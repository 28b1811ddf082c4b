// The "+ to confirm" prompt of the build and the zeroing: Esc says no, "+"
// says yes; any other key, Enter and Tab included, is taken by the key field
// and changes nothing, as only the Esc and plus tables can end it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bilctr/BuildFile.h"
#include "bilctr/PlusPrompt.h"
#include "bilctr/ZeroMembers.h"
#include "screen/ScreenFixture.h"
#include "tests/bilctr/BilctrFixture.h"

namespace kw::bilctr {
namespace {

using testing::Customer;

TEST(PlusPromptTest, EscSaysNoPlusSaysYesOtherKeysChangeNothing) {
    struct Case {
        std::string what;
        std::vector<const char*> keys;  // key code texts
        bool confirmed;
    };
    const std::vector<Case> cases = {
        {"plus", {"43"}, true},
        {"Esc", {"27"}, false},
        {"a letter and a digit, then plus", {"88", "55", "43"}, true},
        {"Y, then Esc", {"89", "27"}, false},
        {"Enter and minus are not in its tables", {"13", "45", "43"}, true},
        {"Tab and a blank, then Esc", {"9", "32", "27"}, false},
    };
    for (const Case& c : cases) {
        screen::testing::ScreenFixture f;
        for (const char* key : c.keys) f.keys.Codes({key});
        f.s.video.WriteText(22, 1, std::string(80, 'x'));  // an old key bar
        const bool confirmed = ConfirmWithPlus(f.s, "<Esc>=ABORT", "Press <+> To Go On");
        EXPECT_EQ(confirmed, c.confirmed) << c.what;
        EXPECT_TRUE(f.keys.events.empty()) << c.what << ": keys left over";
        EXPECT_EQ(f.keys.reads, static_cast<int>(c.keys.size())) << c.what;
        // The prompt shows the key bar and the message.
        const std::string bar = f.s.video.RowText(22);
        EXPECT_NE(bar.find("<Esc>=ABORT"), std::string::npos) << c.what << ": " << bar;
        EXPECT_EQ(bar.find('x'), std::string::npos) << c.what << ": " << bar;
        EXPECT_EQ(f.s.video.RowText(25).substr(0, 18), "Press <+> To Go On") << c.what;
        EXPECT_EQ(f.s.input.ExitKeyTables, "") << c.what << ": the one-shot tables stay set";
    }
}

// The build and the zeroing each ask for "+" under their own screen; keys
// other than "+" change nothing and Esc goes back without touching a file.
class PlusPromptOfTheFunctions : public testing::BilctrFixture {};

TEST_F(PlusPromptOfTheFunctions, EscLeavesEveryFileAsItWas) {
    struct Line {
        int row, col;
        std::string text;
    };
    struct Case {
        std::string what;
        void (*function)(BilctrSession&);
        std::string keyBar, message;
        std::vector<Line> screen;
    };
    const std::vector<Case> cases = {
        {"build",
         BuildBillingCenterFile,
         "<Esc>=ABORT BUILD",
         "Press <+> To Create Billing Center File",
         {{4, 3, "This procedure builds an entire file of Billing Center customers"},
          {9, 3, "NOTE: Rebuild this file when ACCOUNT REP CODES of BT get ADDED or CHANGED."}}},
        {"zero",
         ZeroChargeClassMembers,
         "<Esc>=ABORT",
         "Press <+> To Zero Account Balances",
         {{5, 5, "      Zero ALL CHARGE CLASS MEMBER Account Balances"},
          {16, 5, "      statements ARE NOT generated for Charge Class Members."}}},
    };
    AddCustomer(Customer("HARBOR    ", "HARBOR", "", "A", "12", "1", "BT"));
    data::CustomerRecord member = Customer("5296610", "CHEN", "WEI", "A", "12", "12", "07");
    member.CurrentBalance = base::DecimalReal::FromText("79.50");
    AddCustomer(member);
    const std::string customers = dir.Read("KWC1.DAT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        snaps.clear();
        const auto outcome =
            Run("X 7 <ENTER> <SNAP> <ESC>", [&](BilctrSession& s) { c.function(s); });
        EXPECT_EQ(outcome.status, 0) << outcome.message;
        EXPECT_EQ(dir.Read("KWC1.DAT"), customers);
        for (const char* name : {"Kwc3.Idx", "Kwc3.Map", "Kwc3.Mas"})
            EXPECT_FALSE(dir.Exists(name)) << name;
        const auto& asked = SnapAt(0);
        EXPECT_NE(asked.Row(22).find(c.keyBar), std::string::npos) << asked.Row(22);
        EXPECT_EQ(asked.At(25, 1, c.message), c.message);
        for (const Line& line : c.screen)
            EXPECT_EQ(asked.At(line.row, line.col, line.text), line.text);
    }
}

}  // namespace
}  // namespace kw::bilctr
