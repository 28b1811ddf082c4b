// kwidx rebuild on a customer index damaged in each of the ways kwcheck
// finds: the index it writes passes kwcheck, every key is the key of the
// record it points at, and the free-record list holds exactly the records
// that hold no customer, so the next new customer is never written over a
// live one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/Settings.h"
#include "platform/WriteFaults.h"
#include "support/InstallationDamage.h"
#include "tools/kwidx/IndexRebuild.h"

namespace kw::kwidx {
namespace {

using test::DemoInstallation;

constexpr int kCustomerLength = 248;

// The first two cash customers: they have no A/R items, so emptying their
// records leaves no item without its customer.
std::vector<long> CashCustomers(const DemoInstallation& inst) {
    const std::string file = inst.dir.Read("KWC1.DAT");
    std::vector<long> cash;
    for (long n = 1; n * kCustomerLength <= static_cast<long>(file.size()) && cash.size() < 2; ++n)
        if (file[static_cast<std::size_t>((n - 1) * kCustomerLength + 133)] == 'C')
            cash.push_back(n);
    return cash;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// The customers' own records say which keys the index must hold: key 1 the
// stored code, key 2 the name key formed from the stored names.
void ExpectKeysOfTheirRecords(DemoInstallation& inst, long blank, long deleted) {
    const indexkit::IndexCheckReport report = inst.Check("KWC1.IDX");
    ASSERT_TRUE(report.Sound()) << report.problems.front();
    std::set<std::uint32_t> key1Records;
    for (const indexkit::IndexEntry& e : report.entries) {
        const std::string record = inst.ReadRecord("KWC1.DAT", kCustomerLength, e.record);
        if (e.keyNo == 1) {
            EXPECT_EQ(Trimmed(e.key), Trimmed(record.substr(1, 10))) << "record " << e.record;
            key1Records.insert(e.record);
        } else {
            // The name key begins with the last name's first characters.
            const std::string last = record.substr(11, 3);
            EXPECT_EQ(e.key.substr(0, 1), last.substr(0, 1)) << "record " << e.record;
        }
    }
    EXPECT_EQ(key1Records.count(static_cast<std::uint32_t>(blank)), 0u);
    EXPECT_EQ(key1Records.count(static_cast<std::uint32_t>(deleted)), 0u);
}

TEST(IndexRebuild, ADamagedCustomerIndexIsMadeSoundAgain) {
    struct Case {
        const char* name;
        std::function<void(DemoInstallation&)> damage;
    } cases[] = {
        {"a key pointing at the wrong record",
         [](DemoInstallation& d) { ASSERT_TRUE(d.RepointEntry("KWC1.IDX", 1, 2, 4)); }},
        {"a truncated node file",
         [](DemoInstallation& d) { std::filesystem::resize_file(d.dir.File("KWC1.IDX"), 600); }},
        {"a lost header file", [](DemoInstallation& d) { d.dir.Remove("KWC1.MAP"); }},
        {"a live customer on the free-record list",
         [](DemoInstallation& d) {
             std::string map = d.dir.Read("KWC1.MAP");
             map[5] = 1;
             map.resize(128);
             map += std::string("\x04\0\0\0", 4);
             d.dir.Write("KWC1.MAP", map);
         }},
        {"a lost key",
         [](DemoInstallation& d) {
             std::string keys;
             for (const auto& e : d.Check("KWC1.IDX").entries)
                 if (e.record == 5) keys += "\\" + e.key;
             ASSERT_EQ(d.Kit("KWC1.IDX", "D\\5\\N\\1" + keys), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoInstallation inst;
        ASSERT_TRUE(inst.ok);
        // One record never used and one cleared by a deletion (status and code
        // blank, the rest left): they hold no customer.
        const std::vector<long> cash = CashCustomers(inst);
        ASSERT_EQ(cash.size(), 2u);
        const long kBlankRecord = cash[0], kDeletedRecord = cash[1];
        inst.WriteRecord("KWC1.DAT", kCustomerLength, kBlankRecord, "");
        std::string deleted = inst.ReadRecord("KWC1.DAT", kCustomerLength, kDeletedRecord);
        deleted.replace(0, 11, std::string(11, ' '));
        inst.WriteRecord("KWC1.DAT", kCustomerLength, kDeletedRecord, deleted);
        c.damage(inst);
        std::string out;
        ASSERT_EQ(inst.Run("kwcheck", "", &out), 1) << out;

        ASSERT_EQ(inst.Run("kwidx", "rebuild KWC1.IDX", &out), 0) << out;
        EXPECT_NE(out.find("2 on the free-record list"), std::string::npos) << out;
        EXPECT_TRUE(inst.dir.Exists("KWC1.IDX.bak"));
        EXPECT_EQ(inst.Run("kwcheck", "", &out), 0) << out;
        ExpectKeysOfTheirRecords(inst, kBlankRecord, kDeletedRecord);

        const indexkit::IndexCheckReport report = inst.Check("KWC1.IDX");
        EXPECT_EQ(std::set<std::uint32_t>(report.freeRecords.begin(), report.freeRecords.end()),
                  (std::set<std::uint32_t>{static_cast<std::uint32_t>(kBlankRecord),
                                           static_cast<std::uint32_t>(kDeletedRecord)}));
        // New customers get the free records, lowest first, then new ones.
        const long records = static_cast<long>(inst.dir.Read("KWC1.DAT").size() / kCustomerLength);
        int record = 0;
        for (long want : {kBlankRecord, kDeletedRecord, records + 1}) {
            ASSERT_EQ(
                inst.Kit("KWC1.IDX", "I\\1\\NEWCODE" + std::to_string(want) + "\\NEW", &record), 0);
            EXPECT_EQ(record, want);
        }
    }
}

TEST(IndexRebuild, ALiveRecordWithoutKeysIsListedAndNeverHandedOut) {
    DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    const long blankCode = CashCustomers(inst).at(0);
    std::string record = inst.ReadRecord("KWC1.DAT", kCustomerLength, blankCode);
    record.replace(1, 10, "          ");
    inst.WriteRecord("KWC1.DAT", kCustomerLength, blankCode, record);
    std::string out;
    ASSERT_EQ(inst.Run("kwidx", "rebuild KWC1.IDX", &out), 0) << out;
    EXPECT_NE(out.find("left out record " + std::to_string(blankCode) + ": the code is blank"),
              std::string::npos)
        << out;
    const indexkit::IndexCheckReport report = inst.Check("KWC1.IDX");
    EXPECT_TRUE(report.freeRecords.empty());
    for (const auto& e : report.entries) EXPECT_NE(e.record, static_cast<std::uint32_t>(blankCode));
    int handedOut = 0;
    ASSERT_EQ(inst.Kit("KWC1.IDX", "I\\1\\NEWCODE\\NEW", &handedOut), 0);
    EXPECT_GT(handedOut, report.header.highestRecord - 1);
}

TEST(IndexRebuild, TheBillingCenterIndexIsMadeFromItsDataFile) {
    DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    // The billing-center files as bilctr builds them.
    inst.dir.Write("keys.txt", "1 + <ESC>\n");
    const std::string build = "cd '" + inst.dir.Path() +
                              "' && env -u KW_STATION KW_DISPLAY=headless KW_KEYS=keys.txt "
                              "KW_CLOCK='2026-12-22 09:05:00' '" +
                              std::string(KW_BIN_DIR) + "/bilctr' </dev/null >/dev/null 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0);
    const std::string built = inst.dir.Read("Kwc3.Idx");
    const std::size_t centers = inst.Check("Kwc3.Idx").entries.size();
    ASSERT_GT(centers, 0u);
    std::filesystem::resize_file(inst.dir.File("Kwc3.Idx"), 100);

    std::string out;
    ASSERT_EQ(inst.Run("kwidx", "rebuild KWC3.IDX", &out), 0) << out;
    EXPECT_EQ(inst.dir.Read("Kwc3.Idx"), built) << "the index bilctr built, byte for byte";
    const indexkit::IndexCheckReport report = inst.Check("Kwc3.Idx");
    ASSERT_TRUE(report.Sound());
    EXPECT_EQ(report.entries.size(), centers);
    for (const auto& e : report.entries)
        EXPECT_EQ(e.key, inst.ReadRecord("Kwc3.Mas", 32, e.record).substr(0, 22));
}

TEST(IndexRebuild, TheTicketAndItemIndexesAreRefusedWithTheReason) {
    DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    const std::string before = inst.dir.Read("KWR1.IDX");
    std::string out;
    EXPECT_EQ(inst.Run("kwidx", "rebuild KWR1.IDX", &out), 2);
    EXPECT_NE(out.find("the ticket index cannot be rebuilt"), std::string::npos) << out;
    EXPECT_EQ(inst.dir.Read("KWR1.IDX"), before);
    EXPECT_EQ(inst.Run("kwidx", "rebuild kwa1.idx", &out), 2);
    EXPECT_NE(out.find("the A/R item index cannot be rebuilt"), std::string::npos) << out;
    EXPECT_EQ(inst.Run("kwidx", "rebuild KWP1.DAT", &out), 2);
    EXPECT_NE(out.find("is not an index kwidx can rebuild"), std::string::npos) << out;
}

TEST(IndexRebuild, ARebuildAfterAStoppedOneKeepsTheLastWholeBackup) {
    DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    // A damaged index rebuilt: its backup differs from the new index.
    ASSERT_TRUE(inst.RepointEntry("KWC1.IDX", 1, 2, 4));
    std::string out;
    ASSERT_EQ(inst.Run("kwidx", "rebuild KWC1.IDX", &out), 0) << out;
    const std::string nodeBackup = inst.dir.Read("KWC1.IDX.bak");
    const std::string mapBackup = inst.dir.Read("KWC1.MAP.bak");
    ASSERT_NE(nodeBackup, inst.dir.Read("KWC1.IDX"));

    // A second rebuild stopped after its new node file went in place: the
    // node file without its header, the backups the whole old index.
    inst.dir.Remove("KWC1.MAP");
    ASSERT_EQ(inst.Run("kwidx", "rebuild KWC1.IDX", &out), 0) << out;
    EXPECT_NE(out.find("the old index was not whole: the .bak files already there are kept"),
              std::string::npos)
        << out;
    EXPECT_EQ(inst.dir.Read("KWC1.IDX.bak"), nodeBackup);
    EXPECT_EQ(inst.dir.Read("KWC1.MAP.bak"), mapBackup);
    EXPECT_EQ(inst.Run("kwidx", "check KWC1.IDX", &out), 0) << out;

    // Without backups, the lone file is kept.
    inst.dir.Remove("KWC1.MAP");
    inst.dir.Remove("KWC1.IDX.bak");
    inst.dir.Remove("KWC1.MAP.bak");
    const std::string lone = inst.dir.Read("KWC1.IDX");
    ASSERT_EQ(inst.Run("kwidx", "rebuild KWC1.IDX", &out), 0) << out;
    EXPECT_NE(out.find("the old index was not whole: KWC1.IDX is kept as .bak"), std::string::npos)
        << out;
    EXPECT_EQ(inst.dir.Read("KWC1.IDX.bak"), lone);
    EXPECT_FALSE(inst.dir.Exists("KWC1.MAP.bak"));
}

// Under sync the build brings the new files to the disk, the node file and
// then the header, before anything is put in place. A failed write there, a
// sync among them, fails the rebuild: the index in use is left byte for
// byte, and no temporary file is left behind.
TEST(IndexRebuild, AFailedSyncOfTheNewFilesLeavesTheIndexAsItWas) {
    DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    auto installation =
        installation::Installation::Open(platform::Settings::FromEnvironment(), inst.dir.Path());
    ASSERT_TRUE(installation) << installation.message();
    const std::string index = inst.dir.File("KWC1.IDX");
    auto writesOfARebuild = [&](bool sync) {
        platform::WriteFaults faults;
        faults.Reset();
        auto report = RebuildIndex(*installation, index, {sync, &faults});
        EXPECT_TRUE(report) << report.message();
        return faults.Writes();
    };
    const int plain = writesOfARebuild(false);
    const int synced = writesOfARebuild(true);
    // The two syncs are the build's last writes.
    ASSERT_EQ(synced, plain + 2);

    const std::string node = inst.dir.Read("KWC1.IDX"), map = inst.dir.Read("KWC1.MAP");
    const struct {
        const char* what;
        int write;
    } cases[] = {
        {"the first write of the node file", 1},
        {"the header's write", plain},
        {"the node file's sync", synced - 1},
        {"the header's sync", synced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::WriteFaults faults;
        faults.FailAt(c.write);
        auto report = RebuildIndex(*installation, index, {true, &faults});
        ASSERT_FALSE(report);
        EXPECT_GE(faults.Writes(), c.write);
        EXPECT_EQ(inst.dir.Read("KWC1.IDX"), node);
        EXPECT_EQ(inst.dir.Read("KWC1.MAP"), map);
        EXPECT_FALSE(inst.dir.Exists("~KWC1.IDX"));
        EXPECT_FALSE(inst.dir.Exists("~KWC1.MAP"));
    }
    std::string out;
    EXPECT_EQ(inst.Run("kwidx", "check KWC1.IDX", &out), 0) << out;
}

}  // namespace
}  // namespace kw::kwidx
