// Billing-center runs on a disk that fills up part-way: each run goes on in a
// forked child whose files cannot grow beyond a limit, and the files it
// leaves are looked at afterwards.
#include <gtest/gtest.h>

#include <string>

#include "bilctr/BuildFile.h"
#include "bilctr/ZeroMembers.h"
#include "indexkit/IndexKitCheck.h"
#include "platform/ProgramEnd.h"
#include "platform/WriteFaults.h"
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
        const test::LimitedRun run =
            test::RunWithFileSizeLimit(c.limit, [&](const test::Report& report) {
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

// A rebuild that the disk stops part-way, in each of its writes that can
// fail: the new index when it is created, the new index as keys go in, the
// new data records, and with KW_SYNC=1 the sync of the new data file before
// it is put in place. Whichever it is, the files in use stay byte for byte as
// they were and sound, no new file is left behind, the customer file and its
// index are untouched; every failure ends the program with status 2: a failed
// data record or sync as a failed write, a failed index write with the kit's
// message and then "NOT Built".
TEST_F(WriteFailureTest, RebuildStoppedByTheDiskKeepsTheFilesInUse) {
    // Sixty billing centers of classes A1 ... B8 (two letters each); the
    // first ten make the files in use.
    auto center = [](int i) {
        const std::string classCode = {static_cast<char>('A' + i / 26),
                                       static_cast<char>('A' + i % 26)};
        return Customer(std::to_string(5300000 + i), "CENTER" + std::to_string(i), "", "A",
                        classCode, "1", "BT");
    };
    for (int i = 0; i < 10; ++i) AddCustomer(center(i));
    ASSERT_EQ(Run("+", [](BilctrSession& s) { BuildBillingCenterFile(s); }).status, 0);
    // That program is over: its station lock goes before the child starts one.
    session.reset();
    ctx.reset();
    for (int i = 10; i < 60; ++i) AddCustomer(center(i));
    const std::string names[] = {"Kwc3.Idx", "Kwc3.Map", "Kwc3.Mas"};
    std::string inUse[3];
    for (int n = 0; n < 3; ++n) inUse[n] = dir.Read(names[n]);
    ASSERT_EQ(inUse[2].size(), 10u * 32);
    const std::string customers = dir.Read("KWC1.DAT"), customerIndex = dir.Read("KWC1.IDX");

    // The index writes are stopped by a file-size limit. A data record cannot
    // be: the kit's journal of each key (the old and new images of a node)
    // is bigger than the data file of any build, so the limit would stop the
    // journal first. The data record fails at the seam of the run's numbered
    // files instead, whose only writes in a build are its data records (60
    // here) and, with KW_SYNC=1, the data file's sync after them.
    constexpr off_t kNoLimit = off_t{1} << 30;
    struct Case {
        const char* what;
        off_t limit;
        bool sync;
        int failedWrite;  // of the numbered files (0: none)
        int status;
        std::string shown;  // in the outcome's message or the key bar of a snapshot
    };
    const Case cases[] = {
        {"the new index cannot be made", 512, false, 0, platform::kExitFileError,
         " * Command:C     25:Index Write Error * "},
        {"a key cannot go into the new index", 2048, false, 0, platform::kExitFileError,
         " * Billing Center File NOT Built - The File In Use Is Kept * "},
        {"data record 33 cannot be written", kNoLimit, false, 33, platform::kExitFileError,
         "Write Error: C:Kwc3New.Mas"},
        {"with KW_SYNC=1 the new data file cannot be synced", kNoLimit, true, 61,
         platform::kExitFileError, "Write Error: C:Kwc3New.Mas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        syncIndexes = c.sync;
        snaps.clear();
        const test::LimitedRun run =
            test::RunWithFileSizeLimit(c.limit, [&](const test::Report& report) {
                platform::WriteFaults faults;
                const frame::ProgramOutcome outcome =
                    Run("+ <SNAP> <ESC> <SNAP> <ESC> <ESC>", [&](BilctrSession& s) {
                        if (c.failedWrite > 0) {
                            s.ctx.files.SetFaults(&faults);
                            faults.FailAt(c.failedWrite, true);
                        }
                        BuildBillingCenterFile(s);
                    });
                std::string shown = outcome.message;
                for (const auto& snap : snaps) shown += "|" + snap.Row(22);
                report(shown);
                return outcome.status;
            });
        EXPECT_EQ(run.exitStatus, c.status) << run.report;
        EXPECT_NE(run.report.find(c.shown), std::string::npos) << run.report;
        for (int n = 0; n < 3; ++n) EXPECT_EQ(dir.Read(names[n]), inUse[n]) << names[n];
        for (const char* name : {"Kwc3New.Idx", "Kwc3New.Map", "Kwc3New.Mas"})
            EXPECT_FALSE(dir.Exists(name)) << name;
        EXPECT_EQ(dir.Read("KWC1.DAT"), customers);
        EXPECT_EQ(dir.Read("KWC1.IDX"), customerIndex);
        const indexkit::IndexCheckReport index =
            indexkit::CheckIndex(dir.File("Kwc3.Idx"), dir.File("Kwc3.Map"));
        EXPECT_TRUE(index.Sound());
        EXPECT_EQ(index.entries.size(), 10u);
    }
}

}  // namespace
}  // namespace kw::bilctr
