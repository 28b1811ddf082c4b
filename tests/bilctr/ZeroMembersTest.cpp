// The zeroing of charge class members: who is zeroed, what is kept, the
// abort, and the run without a billing-center file.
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

    const std::string after = dir.Read("KWC1.DAT");
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        const data::CustomerRecord stored = StoredCustomer(static_cast<int>(i) + 1);
        data::CustomerRecord expected = rows[i].customer;
        data::CustomerRecord roundTrip;
        std::string bytes;
        data::PackCustomer(expected, bytes);
        data::UnpackCustomer(bytes, roundTrip);
        if (rows[i].zeroed) ZeroBalances(roundTrip);
        std::string want, got;
        data::PackCustomer(roundTrip, want);
        data::PackCustomer(stored, got);
        EXPECT_EQ(got.substr(0, 248), want.substr(0, 248));
        // Records that are not members are never rewritten; in a member's
        // record only the bytes of the ten balances change.
        const std::size_t at = i * data::kCustomerRecordLength;
        for (int p = 1; p <= data::kCustomerRecordLength; ++p) {
            const bool balance = (p >= 183 && p <= 186) || (p >= 203 && p <= 238);
            if (balance && rows[i].zeroed) continue;
            EXPECT_EQ(after[at + p - 1], before[at + p - 1]) << "byte " << p;
        }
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

TEST_F(ZeroMembersTest, EscAbortsAndOtherKeysAskAgain) {
    AddCustomer(Customer("HARBOR    ", "HARBOR", "", "A", "12", "1", "BT"));
    AddCustomer(WithBalances(Customer("5296610", "CHEN", "WEI", "A", "12", "12", "07")));
    const std::string before = dir.Read("KWC1.DAT");
    const auto outcome = Zero("Y <SNAP> <ESC>");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(dir.Read("KWC1.DAT"), before);
    const auto& asked = SnapAt(0);
    EXPECT_NE(asked.Row(25).find("Press <+> To Zero Account Balances"), std::string::npos);
    EXPECT_NE(asked.Row(22).find("<Esc>=ABORT"), std::string::npos);
    EXPECT_EQ(asked.At(5, 5, "      Zero ALL CHARGE CLASS MEMBER Account Balances"),
              "      Zero ALL CHARGE CLASS MEMBER Account Balances");
    EXPECT_EQ(asked.At(16, 5, "      statements ARE NOT generated for Charge Class Members."),
              "      statements ARE NOT generated for Charge Class Members.");
}

// A customer index damaged in a table of ways: the zeroing stops, says that
// the index stopped it and what to do, and the run ends with status 2.
TEST_F(ZeroMembersTest, DamagedCustomerIndexEndsTheRunWithStatus2) {
    for (int n = 0; n < 40; ++n)
        AddCustomer(WithBalances(Customer(std::to_string(5550100 + n), "MEMBER", "M", "A", "12",
                                          "12", "07")));
    const std::string nodes = dir.Read("KWC1.IDX"), map = dir.Read("KWC1.MAP");
    const std::size_t root = static_cast<std::size_t>(static_cast<unsigned char>(map[9]) |
                                                      static_cast<unsigned char>(map[10]) << 8);
    ASSERT_GT(root, 1u) << "the index has one level only";
    const std::size_t first = (root - 1) * 1024 + 5;  // the root's first entry
    const std::size_t child = first + 15;
    // The first entry of all: the first of the leaf below the root's first entry.
    const std::size_t leaf = static_cast<std::size_t>(static_cast<unsigned char>(nodes[child]) |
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
