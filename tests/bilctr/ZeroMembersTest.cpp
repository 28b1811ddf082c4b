// The zeroing of charge class members: who is zeroed, what is kept, and the
// run without a billing-center file (the plus prompt: PlusPromptTest).
#include <gtest/gtest.h>

#include "bilctr/ZeroMembers.h"
#include "platform/ProgramEnd.h"
#include "tests/bilctr/BilctrFixture.h"

namespace kw::bilctr {
namespace {

using base::DecimalReal;
using testing::Customer;

// A customer with every balance and the sales figures set.
data::CustomerRecord WithBalances(data::CustomerRecord c) {
    c.PreviousBalance = DecimalReal::FromText("125.40");
    c.CurrentPayments = DecimalReal::FromText("100");
    c.CurrentCharges = DecimalReal::FromText("54.10");
    c.CurrentBalance = DecimalReal::FromText("79.50");
    c.CurrentFinanceCharges = DecimalReal::FromText("1.25");
    c.YtdFinanceCharges = DecimalReal::FromText("18.94");
    c.PtdFinanceCharges = DecimalReal::FromText("3.76");
    c.Age1 = DecimalReal::FromText("40");
    c.Age2 = DecimalReal::FromText("20");
    c.Age3 = DecimalReal::FromText("19.50");
    c.YtdSales = DecimalReal::FromText("6125.75");
    c.YtdPieces = DecimalReal::FromInt(904);
    c.PtdSales = DecimalReal::FromText("543.10");
    c.PtdPieces = DecimalReal::FromInt(77);
    return c;
}

class ZeroMembersTest : public testing::BilctrFixture {
  protected:
    frame::ProgramOutcome Zero(const std::string& script) {
        return Run(script, [](BilctrSession& s) { ZeroChargeClassMembers(s); });
    }
};

TEST_F(ZeroMembersTest, EveryCustomerWhoseBillCycleIsItsClassIsZeroed) {
    struct Row {
        const char* what;
        data::CustomerRecord customer;
        bool zeroed;
    };
    const std::vector<Row> rows = {
        {"a billing center of class 12 with bill cycle 12",
         WithBalances(Customer("HARBOR    ", "HARBOR", "", "A", "12", "12", "BT")), true},
        {"class 12, bill cycle 12",
         WithBalances(Customer("5296610", "CHEN", "WEI", "A", "12", "12", "07")), true},
        {"a cash member of class 12",
         WithBalances(Customer("5241188", "PATEL", "PRIYA", "C", "12", "12", "07")), true},
        {"bill cycle empty, class empty",
         WithBalances(Customer("5551234", "ADAMS", "MARGARET", "A", "", "", "07")), false},
        {"class 12, bill cycle 1",
         WithBalances(Customer("5358802", "DELGADO", "ROSA", "A", "12", "1", "07")), false},
        {"class 7, bill cycle 7, no billing center of class 7",
         WithBalances(Customer("5419900", "TRAN", "HIEU", "A", "7", "7", "07")), true},
    };
    for (const Row& r : rows) AddCustomer(r.customer);
    const std::string before = dir.Read("KWC1.DAT");

    // The billing-center file was never built: the kit's open error is shown
    // and the zeroing goes on.
    const auto outcome = Zero("+ <SNAP> <ESC> <SNAP> <ESC>");
    EXPECT_EQ(outcome.status, 0) << outcome.message;
    EXPECT_NE(SnapAt(0).Row(22).find(" * Command:O     22:Index File Not Created on Open * "),
              std::string::npos);
    // The counts at the end.
    EXPECT_NE(SnapAt(1).Row(22).find(" * 4 Charge Class Members Zeroed * "), std::string::npos)
        << SnapAt(1).Row(22);
    EXPECT_FALSE(dir.Exists("Kwc3.Mas"));  // not created by the zeroing

    // Bytes 183-242 of every record as stored before, the numbers in their
    // 4-byte form (sign and exponent, then six digits): payments 100, sales
    // 6125.75, pieces 904, period sales 543.10 and pieces 77, period finance
    // charges 3.76, previous balance 125.40, balance 79.50, charges 54.10,
    // ages 40, 20 and 19.50, finance charges 18.94 and 1.25, the spare 0.
    const std::string numbersBefore(
        "\x43\x10\x00\x00"
        "\x44\x61\x25\x75"
        "\x43\x90\x40\x00"
        "\x43\x54\x31\x00"
        "\x42\x77\x00\x00"
        "\x41\x37\x60\x00"
        "\x43\x12\x54\x00"
        "\x42\x79\x50\x00"
        "\x42\x54\x10\x00"
        "\x42\x40\x00\x00"
        "\x42\x20\x00\x00"
        "\x42\x19\x50\x00"
        "\x42\x18\x94\x00"
        "\x41\x12\x50\x00"
        "\x00\x00\x00\x00",
        60);
    // A zeroed member: the ten balances are four zero bytes each, the sales
    // and pieces (187-202) and the spare as they were.
    const std::string numbersZeroed =
        std::string(4, '\0') + numbersBefore.substr(4, 16) + std::string(40, '\0');
    const std::string after = dir.Read("KWC1.DAT");
    ASSERT_EQ(after.size(), before.size());
    constexpr std::size_t kLength = data::kCustomerRecordLength, kNumbers = 182;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        const std::string stored = before.substr(i * kLength, kLength);
        ASSERT_EQ(stored.substr(kNumbers, 60), numbersBefore);
        std::string expected = stored;
        // Records that are not members are never rewritten.
        if (rows[i].zeroed) expected.replace(kNumbers, 60, numbersZeroed);
        EXPECT_EQ(after.substr(i * kLength, kLength), expected);
    }
    EXPECT_EQ(StoredCustomer(2).CurrentBalance.ToText(), " 0");
    EXPECT_EQ(StoredCustomer(2).YtdSales.ToText(), " 6125.75");
    EXPECT_EQ(StoredCustomer(2).PtdPieces.ToText(), " 77");
}

TEST_F(ZeroMembersTest, ReservedBytesOfAZeroedRecordAreKept) {
    AddCustomer(Customer("HARBOR    ", "HARBOR", "", "A", "12", "1", "BT"));
    AddCustomer(WithBalances(Customer("5296610", "CHEN", "WEI", "A", "12", "12", "07")));
    std::string bytes = dir.Read("KWC1.DAT");
    bytes.replace(248 + 242, 6, "RSVD06");
    dir.Write("KWC1.DAT", bytes);
    Zero("+ <ESC> <ESC>");
    const std::string after = dir.Read("KWC1.DAT");
    EXPECT_EQ(after.substr(248 + 242, 6), "RSVD06");
    EXPECT_EQ(StoredCustomer(2).PreviousBalance.ToText(), " 0");
}

// A customer index damaged in a table of ways: the zeroing stops, says that
// the index stopped it and what to do, and the run ends with status 2.
TEST_F(ZeroMembersTest, DamagedCustomerIndexEndsTheRunWithStatus2) {
    for (int n = 0; n < 40; ++n)
        AddCustomer(WithBalances(
            Customer(std::to_string(5550100 + n), "MEMBER", "M", "A", "12", "12", "07")));
    const std::string nodes = dir.Read("KWC1.IDX"), map = dir.Read("KWC1.MAP");
    const std::size_t root = static_cast<std::size_t>(static_cast<unsigned char>(map[9]) |
                                                      static_cast<unsigned char>(map[10]) << 8);
    ASSERT_GT(root, 1u) << "the index has one level only";
    const std::size_t first = (root - 1) * 1024 + 5;  // the root's first entry
    const std::size_t child = first + 15;
    // The first entry of all: the first of the leaf below the root's first entry.
    const std::size_t leaf =
        static_cast<std::size_t>(static_cast<unsigned char>(nodes[child]) |
                                 static_cast<unsigned char>(nodes[child + 1]) << 8);
    const std::size_t record = (leaf - 1) * 1024 + 5 + 11;
    const std::string cutShort = " * Zeroing NOT Finished: Stopped by C:KWC1.IDX (Index Code ";
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
        std::string shown;  // on the key bar of the last screen
    } cases[] = {
        {"a child beyond the last node", child, "\xff\x7f", cutShort + "17) * "},
        {"a child that leads back to the root", child,
         std::string{static_cast<char>(root & 0xff), static_cast<char>(root >> 8)},
         cutShort + "9) * "},
        {"a record number above 32766", record, std::string("\0\0\x9c\x40", 4),
         " * Command:F     17:Index Damaged: C:KWC1.IDX - Run kwidx check * "},
        {"a record number beyond 16 bits", record, std::string("\0\x01\x11\x70", 4),
         cutShort + "17) * "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = nodes;
        damaged.replace(c.at, c.bytes.size(), c.bytes);
        dir.Write("KWC1.IDX", damaged);
        snaps.clear();
        const auto outcome = Zero("+ <ESC> <ESC> <ESC> <ESC> <ESC>");
        EXPECT_EQ(outcome.status, platform::kExitFileError) << outcome.message;
        EXPECT_NE(Last().Row(22).find(c.shown), std::string::npos) << Last().Row(22);
    }
}

}  // namespace
}  // namespace kw::bilctr
