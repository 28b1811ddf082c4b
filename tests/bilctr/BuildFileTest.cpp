// The build of the billing-center file: which customers are filed, the
// duplicate class codes, the data records, and the builds that do not get
// through.
#include <gtest/gtest.h>

#include <algorithm>

#include "bilctr/BillingCenterLock.h"
#include "bilctr/BuildFile.h"
#include "bilctr/NewFilesInPlace.h"
#include "indexkit/IndexKitJournal.h"
#include "platform/ProgramEnd.h"
#include "platform/SpanLock.h"
#include "platform/WriteFaults.h"
#include "support/StepsAfterAStop.h"
#include "tests/bilctr/BilctrFixture.h"
#include "tests/indexkit/IndexKitTestSupport.h"

namespace kw::bilctr {
namespace {

using testing::Customer;

class BuildFileTest : public testing::BilctrFixture {
  protected:
    frame::ProgramOutcome Build(const std::string& script) {
        return Run(script, [](BilctrSession& s) { BuildBillingCenterFile(s); });
    }
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        for (const auto& e : BillingCenterEntries()) keys.push_back(e.key);
        return keys;
    }
};

TEST_F(BuildFileTest, FilesEveryAccountBillingCenterInKeyOrder) {
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "15", "1", "BT"));
    AddCustomer(Customer("5296610", "CHEN", "WEI", "A", "5", "5", "07"));  // a member
    AddCustomer(Customer("HARBOR    ", "HARBOR", "", "A", "5", "1", "BT"));
    AddCustomer(Customer("5240417", "EVANS", "JR", "C", "7", "1", "BT"));      // cash: no center
    AddCustomer(Customer("5358802", "DELGADO", "ROSA", "A", "9", "1", "12"));  // another rep

    // A message waiting for Esc would read beyond the script (status 3).
    const auto outcome = Build("+");
    EXPECT_EQ(outcome.status, 0);
    // Classes 5 and 15 do not collide: " 5" does not find the key of "15".
    EXPECT_EQ(Keys(),
              (std::vector<std::string>{" 5HARBOR    HARBOR    ", "155551234   ADAMS  MAR"}));
    EXPECT_NE(Last().Row(22).find(" Building Billing Center File ...Please Stand By "),
              std::string::npos);
}

TEST_F(BuildFileTest, DataRecordsHoldTheKeyAndALineEnd) {
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "15", "1", "BT"));
    AddCustomer(Customer("HARBOR    ", "HARBOR", "", "A", "5", "1", "BT"));
    Build("+");

    const std::string data = dir.Read("Kwc3.Mas");
    ASSERT_EQ(data.size(), 64u);
    // Record n belongs to the key with record number n: ADAMS came first.
    EXPECT_EQ(data.substr(0, 32), "155551234   ADAMS  MAR\r\n        ");
    EXPECT_EQ(data.substr(32, 32), " 5HARBOR    HARBOR    \r\n        ");
    for (const auto& e : BillingCenterEntries()) EXPECT_EQ(e.record.substr(0, 22), e.key);
}

TEST_F(BuildFileTest, SecondBillingCenterOfAClassIsReportedAndLeftOut) {
    // In code order 5240417 comes before 5551234: it is the one filed.
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "5", "1", "BT"));
    AddCustomer(Customer("5240417", "EVANS", "JR", "A", "5", "1", "BT"));
    AddCustomer(Customer("5296610", "CHEN", "WEI", "A", "12", "1", "BT"));

    const auto outcome = Build("+ <SNAP> <ESC>");
    EXPECT_NE(SnapAt(0).Row(22).find(
                  "* ERROR: More than 1 Billing Center Customer assigned CLASS CODE= 5 *"),
              std::string::npos);
    EXPECT_EQ(outcome.status, 0);  // nothing else waited for a key
    EXPECT_EQ(Keys(),
              (std::vector<std::string>{" 55240417   EVANS  JR ", "125296610   CHEN   WEI"}));
    EXPECT_EQ(dir.Read("Kwc3.Mas").size(), 64u);
}

TEST_F(BuildFileTest, RebuildEmptiesTheOldFile) {
    dir.Write("Kwc3.Mas", std::string(10 * 32, 'X'));
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "5", "1", "BT"));
    Build("+");
    EXPECT_EQ(dir.Read("Kwc3.Mas"), std::string(" 55551234   ADAMS  MAR\r\n        "));
    EXPECT_EQ(Keys().size(), 1u);
}

TEST_F(BuildFileTest, KeyHoldingABackslashIsRefusedNotSentToTheKit) {
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "\\5", "1", "BT"));
    AddCustomer(Customer("5296610", "CHEN", "WEI", "A", "12", "1", "BT"));
    const auto outcome = Build("+ <SNAP> <ESC>");
    EXPECT_NE(SnapAt(0).Row(22).find("* ERROR: Billing Center Customer 5551234 has a \\"),
              std::string::npos);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"125296610   CHEN   WEI"}));
}

TEST_F(BuildFileTest, BuildWhileAnotherBuildHoldsTheLockIsRefused) {
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "5", "1", "BT"));
    dir.Write("Kwc3.Mas", " 5OLD\r\n");
    // Another workstation's build holds the billing-center lock.
    platform::SpanLock other(dir.File("Kwc3.Mas"), kBillingCenterLockByte);
    ASSERT_EQ(other.TryTake(platform::SpanLock::Kind::Exclusive),
              platform::SpanLock::Outcome::Granted);
    const auto outcome = Build("+ <SNAP> <ESC>");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(
        SnapAt(0).Row(22).find(" * Billing Center File Is Being Built At Another Workstation * "),
        std::string::npos)
        << SnapAt(0).Row(22);
    EXPECT_EQ(dir.Read("Kwc3.Mas"), " 5OLD\r\n");
    EXPECT_FALSE(dir.Exists("Kwc3New.Idx"));
    other.Release();
    EXPECT_EQ(Build("+ <ESC>").status, 0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{" 55551234   ADAMS  MAR"}));
}

TEST_F(BuildFileTest, IndexThatCannotBeCreatedLeavesTheOldFilesAlone) {
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "5", "1", "BT"));
    dir.Write("Kwc3.Mas", " 5OLD\r\n");
    dir.Write("Kwc3.Idx", "old index");
    dir.Write("Kwc3New.Idx/blocked", "");  // a folder where the new node file would go
    // The kit's error, then the end of the program, each waiting for Esc: a
    // build that failed is never taken for done.
    const auto outcome = Build("+ <SNAP> <ESC> <SNAP> <ESC>");
    EXPECT_NE(SnapAt(0).Row(22).find(" * Command:C"), std::string::npos);
    EXPECT_NE(SnapAt(1).Row(22).find("Billing Center File NOT Built"), std::string::npos)
        << SnapAt(1).Row(22);
    EXPECT_EQ(outcome.status, platform::kExitFileError) << outcome.message;
    EXPECT_EQ(dir.Read("Kwc3.Mas"), " 5OLD\r\n");
    EXPECT_EQ(dir.Read("Kwc3.Idx"), "old index");
}

TEST_F(BuildFileTest, DamagedCustomerIndexEndsTheRunAndKeepsTheFilesInUse) {
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "5", "1", "BT"));
    ASSERT_EQ(Build("+ <ESC>").status, 0);
    const std::string idx = dir.Read("Kwc3.Idx"), map = dir.Read("Kwc3.Map"),
                      mas = dir.Read("Kwc3.Mas");
    // The customer index's nodes are damaged: its first command fails.
    dir.Write("KWC1.IDX", std::string(1024, '\xff'));
    snaps.clear();
    // The kit's error, then the end of the run, each waiting for Esc.
    const auto outcome = Build("+ <SNAP> <ESC> <SNAP> <ESC>");
    EXPECT_EQ(outcome.status, platform::kExitFileError) << outcome.message;
    EXPECT_NE(SnapAt(0).Row(22).find(
                  " * Command:F     17:Index Damaged: C:KWC1.IDX - Run kwidx check * "),
              std::string::npos)
        << SnapAt(0).Row(22);
    EXPECT_NE(SnapAt(1).Row(22).find(" * Billing Center Build NOT Finished: Stopped by C:KWC1.IDX"),
              std::string::npos)
        << SnapAt(1).Row(22);
    EXPECT_NE(SnapAt(1).Row(23).find("The Billing Center File in use is kept as it was"),
              std::string::npos);
    EXPECT_NE(SnapAt(1).Row(25).find("Run kwidx check on C:KWC1.IDX"), std::string::npos);
    EXPECT_EQ(dir.Read("Kwc3.Idx"), idx);
    EXPECT_EQ(dir.Read("Kwc3.Map"), map);
    EXPECT_EQ(dir.Read("Kwc3.Mas"), mas);
    for (const char* name : {"Kwc3New.Idx", "Kwc3New.Map", "Kwc3New.Mas"})
        EXPECT_FALSE(dir.Exists(name)) << name;
}

// Wherever the steps that put a build's files in place stop (a killed
// process), the drive holds the old set, the new set or a set that reads as
// none, never an index and header, or an index and data file, that do not
// belong together. With KW_SYNC=1 the same holds after a power loss, which
// keeps every step up to the last folder sync and any of the steps since.
TEST_F(BuildFileTest, NewFilesGoInPlaceWithoutAMixedSetAtAnyStep) {
    const char* names[] = {"Kwc3.Idx", "Kwc3.Map", "Kwc3.Mas"};
    auto take = [&] {
        std::vector<std::string> set;
        for (const char* name : names) set.push_back(dir.Read(name));
        return set;
    };
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "5", "1", "BT"));
    ASSERT_EQ(Build("+ <ESC>").status, 0);
    const std::vector<std::string> oldSet = take();
    AddCustomer(Customer("HARBOR    ", "HARBOR", "", "A", "12", "1", "BT"));
    ASSERT_EQ(Build("+ <ESC>").status, 0);
    const std::vector<std::string> newSet = take();
    ASSERT_NE(oldSet, newSet);

    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "KW_SYNC=1, a power loss" : "no sync, a killed process");
        syncIndexes = sync;
        std::vector<platform::FileStep> steps;
        Run("", [&](BilctrSession& s) { steps = NewFilesInPlaceSteps(s); });
        const auto isSync = [](const platform::FileStep& step) {
            return step.kind == platform::FileStep::Kind::SyncFolder;
        };
        ASSERT_EQ(std::count_if(steps.begin(), steps.end(), isSync) > 0, sync);
        // The new set is on the disk before the build says it is done.
        if (sync) {
            EXPECT_TRUE(isSync(steps.back()));
        }

        test::ForEachStepsKeptAfterAStop(
            steps, sync, [&](std::size_t done, const std::vector<bool>& kept) {
                for (int i = 0; i < 3; ++i) {
                    dir.Write(names[i], oldSet[static_cast<std::size_t>(i)]);
                    dir.Write(std::string("Kwc3New") + (names[i] + 4),
                              newSet[static_cast<std::size_t>(i)]);
                }
                for (std::size_t k = 0; k < done; ++k) {
                    if (kept[k]) {
                        ASSERT_TRUE(platform::RunFileStep(ctx->fs, steps[k]));
                    }
                }
                auto of = [&](int i) -> std::string {
                    if (!dir.Exists(names[i])) return "none";
                    const std::string bytes = dir.Read(names[i]);
                    if (bytes == oldSet[static_cast<std::size_t>(i)]) return "old";
                    return bytes == newSet[static_cast<std::size_t>(i)] ? "new" : "other";
                };
                const std::string idx = of(0), map = of(1), mas = of(2);
                if (idx != "none" && map != "none") {
                    EXPECT_EQ(idx, map);
                }
                if (mas != "none") {
                    EXPECT_EQ(idx, mas);
                    EXPECT_EQ(map, mas);
                }
                if (done == 0) {
                    EXPECT_EQ(mas, "old");
                }
                if (done == steps.size() && std::count(kept.begin(), kept.end(), false) == 0) {
                    EXPECT_TRUE(idx == "new" && map == "new" && mas == "new");
                }
            });
    }
}

// A synced change to the files in use leaves its record in their journal,
// which is named by the index: the build leaves that journal with no record
// that counts, so none of it is ever finished or put back on the new files.
TEST_F(BuildFileTest, NoRecordOfTheFilesInUseIsLeftInTheJournalForTheNewOnes) {
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "5", "1", "BT"));
    ASSERT_EQ(Build("+").status, 0);
    const std::string journalPath = indexkit::Journal::PathFor(dir.Path() + "/Kwc3.Idx");
    auto blocksInJournal = [&] {
        indexkit::Journal journal(journalPath);
        auto image = journal.ReadImage();
        return image && *image ? (*image)->blocks.size() : 0u;
    };
    {
        indexkit::IndexKitOptions options;
        options.sync = true;
        indexkit::testing::KitOnDrive kit(dir, std::chrono::milliseconds(2000), options);
        ASSERT_EQ(kit.Call("Y\\2").result, 0);
        ASSERT_EQ(kit.Call("O\\F:KWC3.IDX\\1").result, 0);
        ASSERT_EQ(kit.Call("I\\1\\ZZZZ").result, 0);
        ASSERT_EQ(kit.Call("K\\1").result, 0);
    }
    ASSERT_GT(blocksInJournal(), 0u) << "the synced insert left no record to test with";
    AddCustomer(Customer("HARBOR    ", "HARBOR", "", "A", "12", "1", "BT"));
    ASSERT_EQ(Build("+").status, 0);
    EXPECT_EQ(blocksInJournal(), 0u);
    EXPECT_EQ(Keys().size(), 2u);
}

// The numbered files' seam counts the new data file's records and, with
// KW_SYNC=1 only, one sync of it; a sync that fails ends the run on a write
// error (the files it leaves are looked at in WriteFailureTest).
TEST_F(BuildFileTest, NewDataFileIsSyncedOnceAfterItsRecordsOnlyWithSync) {
    AddCustomer(Customer("5551234", "ADAMS", "MARGARET", "A", "5", "1", "BT"));
    AddCustomer(Customer("HARBOR    ", "HARBOR", "", "A", "12", "1", "BT"));
    struct Case {
        bool sync;
        int failAt;  // the seam's write that fails (0: none)
        int status;
        int writes;  // counted by the seam
    };
    const Case cases[] = {
        {false, 0, 0, 2},
        {true, 0, 0, 3},
        {false, 3, 0, 2},  // no third write to fail
        {true, 3, platform::kExitFileError, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sync ? "sync" : "no sync") + ", fail at " +
                     std::to_string(c.failAt));
        syncIndexes = c.sync;
        platform::WriteFaults faults;
        const auto outcome = Run("+ <ESC> <ESC>", [&](BilctrSession& s) {
            s.ctx.files.SetFaults(&faults);
            if (c.failAt > 0) faults.FailAt(c.failAt);
            BuildBillingCenterFile(s);
        });
        EXPECT_EQ(outcome.status, c.status) << outcome.message;
        EXPECT_EQ(faults.Writes(), c.writes);
        if (c.status != 0) {
            EXPECT_EQ(outcome.message, "Write Error: C:Kwc3New.Mas");
        }
    }
}

}  // namespace
}  // namespace kw::bilctr
