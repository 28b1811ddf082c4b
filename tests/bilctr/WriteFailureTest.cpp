// Billing-center runs on a disk that fills up part-way: each run goes on in a
// forked child whose files cannot grow beyond a limit, and the files it
// leaves are looked at afterwards.
#include <gtest/gtest.h>

#include <string>

#include "bilctr/ZeroMembers.h"
#include "indexkit/IndexKitCheck.h"
#include "platform/ProgramEnd.h"
#include "support/FileSizeLimit.h"
#include "tests/bilctr/BilctrFixture.h"

namespace kw::bilctr {
namespace {

using testing::Customer;
constexpr std::size_t kLength = data::kCustomerRecordLength;

// A charge class member of class 12 with balances to zero.
data::CustomerRecord Member(const std::string& code, const std::string& last) {
    data::CustomerRecord c = Customer(code, last, "ANN", "A", "12", "12", "07");
    c.CurrentPayments = base::DecimalReal::FromText("100");
    c.PreviousBalance = base::DecimalReal::FromText("125.40");
    c.CurrentBalance = base::DecimalReal::FromText("79.50");
    c.Age3 = base::DecimalReal::FromText("19.50");
    return c;
}

// The bytes of a stored record with its ten balances zeroed: 4-byte numbers
// at positions 183 (payments) and 203 to 238 (period finance charges,
// previous and current balance, charges, the three ages, year-to-date and
// current finance charges); positions 187-202 (sales and pieces) stay.
std::string Zeroed(std::string record) {
    const std::string zero(4, '\0');
    for (std::size_t position : {183, 203, 207, 211, 215, 219, 223, 227, 231, 235})
        record.replace(position - 1, 4, zero);
    return record;
}

class WriteFailureTest : public testing::BilctrFixture {};

// The write of the second member is refused, whether its record lies beyond
// the limit or the limit falls inside its balances: the first member is
// zeroed, the run ends with the Write Error message and status 2, the second
// member's record keeps every byte it had, and the index is sound.
TEST_F(WriteFailureTest, ZeroingEndsOnAFailedWriteWithNoHalfWrittenRecord) {
    struct Case {
        const char* what;
        off_t limit;
    };
    const Case cases[] = {{"record 4 beyond the limit", 3 * kLength},
                          {"the limit inside the balances of record 4", 3 * kLength + 200}};
    AddCustomer(Customer("5240417", "EVANS", "JR", "A", "RG", "1", "07"));
    AddCustomer(Member("5296610", "CHEN"));
    AddCustomer(Customer("5358802", "DELGADO", "ROSA", "A", "RG", "2", "07"));
    AddCustomer(Member("5419900", "TRAN"));
    const std::string before = dir.Read("KWC1.DAT");
    ASSERT_EQ(before.size(), 4 * kLength);
    // The members' stored balances, written out: 125.40 as 0.12540 x 10^3.
    ASSERT_EQ(before.substr(kLength + 206, 4), std::string("\x43\x12\x54\x00", 4));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("KWC1.DAT", before);
        const test::LimitedRun run = test::RunWithFileSizeLimit(c.limit, [&](const test::Report& report) {
            // Esc for the kit's message about the billing-center file that was
            // never built, Esc for the write error (a last one to spare).
            const frame::ProgramOutcome outcome =
                Run("+ <ESC> <ESC> <ESC>", [](BilctrSession& s) { ZeroChargeClassMembers(s); });
            report(outcome.message);
            return outcome.status;
        });
        EXPECT_EQ(run.exitStatus, platform::kExitFileError) << run.report;
        EXPECT_EQ(run.report, "Write Error: C:KWC1.DAT");
        const std::string after = dir.Read("KWC1.DAT");
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.substr(0, kLength), before.substr(0, kLength));
        EXPECT_EQ(after.substr(kLength, kLength), Zeroed(before.substr(kLength, kLength)));
        EXPECT_EQ(after.substr(2 * kLength), before.substr(2 * kLength));
        const indexkit::IndexCheckReport index =
            indexkit::CheckIndex(dir.File("KWC1.IDX"), dir.File("KWC1.MAP"));
        EXPECT_TRUE(index.Sound());
        EXPECT_EQ(index.entries.size(), 8u);  // two keys of each of the four customers
    }
}

}  // namespace
}  // namespace kw::bilctr
