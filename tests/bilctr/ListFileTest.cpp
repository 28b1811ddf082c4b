// The listing of the billing-center file: the missing file, the columns, the
// pages of 19 lines, and an index that cannot be opened.
#include <gtest/gtest.h>

#include "bilctr/BuildFile.h"
#include "bilctr/ListFile.h"
#include "tests/bilctr/BilctrFixture.h"

namespace kw::bilctr {
namespace {

using testing::Customer;

class ListFileTest : public testing::BilctrFixture {
  protected:
    // Billing centers of classes 1 to count, codes in class order.
    void AddCenters(int count) {
        for (int i = 1; i <= count; ++i)
            AddCustomer(Customer(std::to_string(5550100 + i), "FIRM", "", "A", std::to_string(i),
                                 "1", "BT"));
    }
    frame::ProgramOutcome BuildAndList(const std::string& script) {
        return Run(script, [](BilctrSession& s) {
            BuildBillingCenterFile(s);
            ListBillingCenterFile(s);
        });
    }
};

TEST_F(ListFileTest, NoFileToList) {
    const auto outcome = Run("<SNAP> <ESC>", [](BilctrSession& s) { ListBillingCenterFile(s); });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(SnapAt(0).Row(22).find("No Billing Center File To List - Select BUILD"),
              std::string::npos);
    EXPECT_FALSE(dir.Exists("Kwc3.Mas"));
}

TEST_F(ListFileTest, ColumnsOfOneLine) {
    AddCustomer(Customer("HARBOR    ", "HARBOR DENTAL GROUP", "", "A", "5", "1", "BT"));
    const auto outcome = BuildAndList("+ <SNAP> <ENTER>");
    EXPECT_EQ(outcome.status, 0);
    const auto& page = SnapAt(0);
    EXPECT_EQ(page.At(3, 5, " Class    Acct Code      Name Code "),
              " Class    Acct Code      Name Code ");
    EXPECT_EQ(page.Row(4).substr(0, 39), std::string(7, ' ') + " 5" + std::string(5, ' ') +
                                             "HARBOR    " + std::string(5, ' ') + "HARBOR    ");
    EXPECT_NE(page.Row(25).find("Finished... Press <Enter> "), std::string::npos);
}

// The class codes listed on rows 4 to 22 of a page; "" for a blank row.
std::vector<std::string> ListedClasses(const testing::Snap& page) {
    std::vector<std::string> classes;
    for (int row = 4; row <= 22; ++row) {
        if (page.RowBlank(row)) break;
        classes.push_back(page.At(row, 8, "12"));
    }
    return classes;
}

TEST_F(ListFileTest, NineteenLinesFitOnePage) {
    AddCenters(19);
    // No key is asked for before "Finished...".
    const auto outcome = BuildAndList("+ <SNAP> <ENTER>");
    EXPECT_EQ(outcome.status, 0);
    const auto& page = SnapAt(0);
    EXPECT_NE(page.Row(25).find("Finished... Press <Enter> "), std::string::npos);
    const auto classes = ListedClasses(page);
    ASSERT_EQ(classes.size(), 19u);
    EXPECT_EQ(classes.front(), " 1");
    EXPECT_EQ(classes.back(), "19");
}

TEST_F(ListFileTest, TwentiethLineStartsASecondPageWithoutHeading) {
    AddCenters(20);
    const auto outcome = BuildAndList("+ <SNAP> <ENTER> <SNAP> <ENTER>");
    EXPECT_EQ(outcome.status, 0);
    const auto& first = SnapAt(0);
    EXPECT_NE(first.Row(25).find("Press <Enter> For More  "), std::string::npos);
    EXPECT_EQ(ListedClasses(first).size(), 19u);
    const auto& second = SnapAt(1);
    EXPECT_TRUE(second.RowBlank(3));
    EXPECT_EQ(ListedClasses(second), std::vector<std::string>{"20"});
    EXPECT_NE(second.Row(25).find("Finished... Press <Enter> "), std::string::npos);
}

TEST_F(ListFileTest, IndexThatCannotBeOpenedListsNothing) {
    dir.Write("Kwc3.Mas", " 5HARBOR    HARBOR    \r\n        ");
    // Only the kit's error waits for a key: nothing is reported as finished.
    const auto outcome = Run("<SNAP> <ESC>", [](BilctrSession& s) { ListBillingCenterFile(s); });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(SnapAt(0).Row(22).find(" * Command:O     22:Index File Not Created on Open * "),
              std::string::npos)
        << SnapAt(0).Row(22);
    EXPECT_EQ(Last().Row(25).find("Finished"), std::string::npos);
}

}  // namespace
}  // namespace kw::bilctr
