// The billing-center rules of the customer record: the key a billing center
// is filed under, who is a billing center and who is a charge class member.
#include <gtest/gtest.h>

#include "bilctr/BillingCenterKey.h"
#include "bilctr/ZeroMembers.h"
#include "tests/bilctr/BilctrFixture.h"

namespace kw::bilctr {
namespace {

using testing::Customer;

// One customer and the 22-character key expected for it: the class code right-aligned in 2, the
// customer code padded to 10, then a 10-character name key of 7 from the last name and 3 from the
// first. Class 5, code 5551234 and SMITH, JOHN give " 5", "5551234   " and "SMITH  JOH".
struct KeyCase {
    const char* what;
    const char* code;
    const char* classCode;
    const char* last;
    const char* first;
    const char* key;
};

TEST(BillingCenterKeyTest, ClassAccountAndNameCodes) {
    const KeyCase cases[] = {
        {"telephone code, one-digit class", "5551234", "5", "SMITH", "JOHN",
         " 55551234   SMITH  JOH"},
        {"two-digit class", "5551234", "15", "SMITH", "JOHN", "155551234   SMITH  JOH"},
        {"telephone code with a further character", "5550199B", "12", "FOSTER", "ALAN",
         "125550199B  FOSTER ALA"},
        {"name code of a firm", "HARBOR    ", "12", "HARBOR DENTAL GROUP", "",
         "12HARBOR    HARBOR    "},
        // A name code is read as a last name without a comma: its first 7
        // characters and 3 blanks.
        {"name code", "O BRIENPAT", "7", "O'BRIEN", "PAT", " 7O BRIEN   O BRIENPAT"},
        {"empty class", "5551234", "", "ADAMS", "MARGARET", "  5551234   ADAMS  MAR"},
        // Its first 7 characters read as a number above 0, its decimals
        // included: a telephone key, blank-padded to 10.
        {"code with a decimal point", "0.12345", "12", "HARBOR DENTAL GROUP", "",
         "120.12345   HARBOR    "},
        {"code of a point and digits", ".5", "3", "LEE", "ANN", " 3.5        LEE    ANN"},
    };
    for (const KeyCase& k : cases) {
        const auto c = Customer(k.code, k.last, k.first, "A", k.classCode, "", "BT");
        const std::string key = MakeBillingCenterKey(c);
        EXPECT_EQ(key, k.key) << k.what;
        // The length is checked apart from the text so that a mistyped key in the table cannot
        // pass at another length. The fixture reads exactly 22 key bytes from the index, so a
        // change of length has to be made there too.
        EXPECT_EQ(key.size(), 22u) << k.what;
    }
}

// A customer's four deciding fields and the two answers expected. The answers are independent: a
// customer may be a billing center, a charge class member, both or neither.
struct MemberCase {
    const char* what;
    const char* type;
    const char* classCode;
    const char* billCycle;
    const char* accountRep;
    bool center;
    bool member;
};

// A center needs type A and rep BT, whatever its class and cycle. A member needs class and cycle
// equal and not empty, whatever its type and rep: A, 12, 12, BT is both, while the same customer
// with type C is only a member.
TEST(BillingCenterKeyTest, BillingCentersAndMembers) {
    const MemberCase cases[] = {
        {"account customer with rep BT", "A", "12", "1", "BT", true, false},
        {"cash customer with rep BT", "C", "12", "1", "BT", false, false},
        {"account customer of another rep", "A", "12", "1", "12", false, false},
        {"class and bill cycle of a billing center", "A", "12", "12", "07", false, true},
        {"a cash member", "C", "5", "5", "07", false, true},
        {"bill cycle empty", "A", "", "", "07", false, false},
        {"bill cycle of another class", "A", "12", "1", "07", false, false},
        {"class and bill cycle equal, whatever the billing centers", "A", "7", "7", "07", false,
         true},
        {"a billing center whose bill cycle equals its class", "A", "12", "12", "BT", true, true},
        {"cash customer with rep BT, class = cycle", "C", "12", "12", "BT", false, true},
    };
    for (const MemberCase& m : cases) {
        // Code and names are the same for every row, so a differing answer can come only from the
        // four fields of the table.
        const auto c =
            Customer("5551234", "ADAMS", "", m.type, m.classCode, m.billCycle, m.accountRep);
        EXPECT_EQ(IsBillingCenter(c), m.center) << m.what;
        EXPECT_EQ(IsChargeClassMember(c), m.member) << m.what;
    }
}

TEST(BillingCenterKeyTest, ZeroBalancesLeavesEveryOtherFieldAlone) {
    auto c = Customer("5551234", "ADAMS", "MARGARET", "A", "12", "12", "07");
    using base::DecimalReal;
    // Each field gets its own number, 1 to 15 in list order, so none starts at zero and a value
    // moved into another field shows up: PtdSales holds 4 and must still hold it afterwards.
    int n = 1;
    for (DecimalReal* field :
         {&c.CurrentPayments, &c.YtdSales, &c.YtdPieces, &c.PtdSales, &c.PtdPieces,
          &c.PtdFinanceCharges, &c.PreviousBalance, &c.CurrentBalance, &c.CurrentCharges, &c.Age1,
          &c.Age2, &c.Age3, &c.YtdFinanceCharges, &c.CurrentFinanceCharges, &c.Spare2})
        *field = DecimalReal::FromInt(n++);
    // The copy is taken after the filling, which leaves c as the reference for the kept fields
    // below.
    data::CustomerRecord zeroed = c;
    ZeroBalances(zeroed);
    // These are ten of the fifteen filled fields; the other five are compared with c further down.
    // A zero's text has a leading blank, hence " 0".
    for (DecimalReal* field :
         {&zeroed.PreviousBalance, &zeroed.CurrentPayments, &zeroed.CurrentCharges,
          &zeroed.CurrentBalance, &zeroed.CurrentFinanceCharges, &zeroed.YtdFinanceCharges,
          &zeroed.PtdFinanceCharges, &zeroed.Age1, &zeroed.Age2, &zeroed.Age3})
        EXPECT_EQ(field->ToText(), " 0");
    // Sales, pieces and the spare number are kept.
    EXPECT_EQ(zeroed.YtdSales.ToText(), c.YtdSales.ToText());
    EXPECT_EQ(zeroed.YtdPieces.ToText(), c.YtdPieces.ToText());
    EXPECT_EQ(zeroed.PtdSales.ToText(), c.PtdSales.ToText());
    EXPECT_EQ(zeroed.PtdPieces.ToText(), c.PtdPieces.ToText());
    EXPECT_EQ(zeroed.Spare2.ToText(), c.Spare2.ToText());
    EXPECT_EQ(zeroed.Code, c.Code);
    // Membership rests on the bill cycle matching the class code, 12 and 12 here, so clearing the
    // cycle along with the balances would drop the customer from its charge class.
    EXPECT_EQ(zeroed.BillCycle, c.BillCycle);
}

}  // namespace
}  // namespace kw::bilctr
