// kwcheck run on the fixture installation as a user runs it: sound as it is
// written, and one finding (exit 1) for each way a shop damages one.
#include <gtest/gtest.h>

#include <functional>

#include "data/ArItem.h"
#include "data/CustomerRecord.h"
#include "support/InstallationDamage.h"

namespace kw::kwcheck {
namespace {

using test::DemoInstallation;

// These lengths place a record in its data file, so they must match the fixture's layout; 248 is
// also the length given in the file-table line below.
constexpr int kCustomerLength = 248;
constexpr int kItemLength = 128;

TEST(Kwcheck, TheFixtureInstallationIsSound) {
    DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    std::string out;
    EXPECT_EQ(inst.Run("kwcheck", "", &out), 0) << out;
    EXPECT_NE(out.find("is sound"), std::string::npos) << out;
    EXPECT_EQ(inst.Run("kwcheck", "--json", &out), 0) << out;
    // Searching backwards from position 0 can match nowhere but at the start, so the JSON must be
    // the first thing printed.
    EXPECT_EQ(out.rfind("{\"folder\":", 0), 0u) << out;
    EXPECT_NE(out.find("\"sound\":true,\"findings\":[]"), std::string::npos) << out;
}

// Each case damages a fresh installation in one way and names a text the report must then contain.
// The damage functions return void because ASSERT needs it, and a failed ASSERT leaves the lambda,
// not the test.
TEST(Kwcheck, EachDamageGivesItsFinding) {
    struct Case {
        const char* name;
        std::function<void(DemoInstallation&)> damage;
        const char* finding;
    } cases[] = {
        {"a customer key pointing at the wrong record",
         [](DemoInstallation& d) { ASSERT_TRUE(d.RepointEntry("KWC1.IDX", 1, 2, 3)); },
         "KWC1.IDX: record 3 appears twice under key number 1"},
        {"an item of a customer that does not exist",
         [](DemoInstallation& d) {
             // The kit returns the record number of the new key here, and the item is written to
             // that record. The key begins with the code padded to ten characters, which is why
             // the finding quotes NOBODY with four blanks.
             int record = 0;
             ASSERT_EQ(d.Kit("KWA1.IDX", "I\\1\\NOBODY    4       77", &record), 0);
             data::ItemRecord item;
             item.ItemType = "4";
             d.WriteRecord("KWA1.DAT", kItemLength, record, *data::EncodeItemRecord(item));
         },
         "belongs to no customer: no customer has the code \"NOBODY    \""},
        {"a file-table name that does not exist",
         [](DemoInstallation& d) {
             std::string table = d.dir.Read("Kw1.Mas");
             // Both names have eight characters, so the rest of the table keeps its place.
             table.replace(table.find("KWP1.DAT"), 8, "NOSUCH.D");
             d.dir.Write("Kw1.Mas", table);
         },
         "C:NOSUCH.D: does not exist (file table entry 13)"},
        {"a truncated index",
         [](DemoInstallation& d) { std::filesystem::resize_file(d.dir.File("KWC1.IDX"), 600); },
         "KWC1.IDX: "},
        {"a live customer on the free-record list",
         [](DemoInstallation& d) {
             std::string map = d.dir.Read("KWC1.MAP");
             map[5] = 1;  // one entry on the stack: record 4
             // Cutting the map to 128 bytes makes the appended entry start at offset 128. The
             // entry is 4 in four bytes, lowest first; the explicit length keeps its zero bytes in
             // the string.
             map.resize(128);
             map += std::string("\x04\0\0\0", 4);
             d.dir.Write("KWC1.MAP", map);
         },
         "C:KWC1.IDX: record 4 is free and in use"},
        {"a customer whose key was lost",
         [](DemoInstallation& d) {
             const indexkit::IndexCheckReport report = d.Check("KWC1.IDX");
             // The keys of record 5 are joined, each after a backslash, and go into one delete
             // command. The data record stays, so the customer is there but cannot be found.
             std::string keys;
             for (const auto& e : report.entries)
                 if (e.record == 5) keys += "\\" + e.key;
             ASSERT_EQ(d.Kit("KWC1.IDX", "D\\5\\N\\1" + keys), 0);
         },
         "record 5 of C:KWC1.DAT is not reachable through key 1"},
        {"a short business identity file",
         [](DemoInstallation& d) { d.dir.Write("KwB1.Mas", "\"1\",\"KINGSWAY\"\r\n"); },
         "KwB1.Mas: holds 2 items; 15 are read"},
        {"a short file table",
         [](DemoInstallation& d) {
             // This single line holds seven items, counting the empty first one, which is the 7 in
             // the finding.
             d.dir.Write("Kw1.Mas", "\"\",\"C\",\"C\",\"C\",248,\"KWC1.DAT\",\"2\"\r\n");
         },
         "Kw1.Mas: Kw1.Mas holds 7 items; 140 are needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoInstallation inst;
        ASSERT_TRUE(inst.ok);
        c.damage(inst);
        std::string out;
        EXPECT_EQ(inst.Run("kwcheck", "", &out), 1) << out;
        EXPECT_NE(out.find(c.finding), std::string::npos) << out;
        EXPECT_NE(out.find("is not sound"), std::string::npos) << out;
    }
}

TEST(Kwcheck, AFolderThatIsNoInstallationCannotBeChecked) {
    test::TempDir empty;
    const std::string command =
        "cd '" + empty.Path() + "' && '" + std::string(KW_BIN_DIR) + "/kwcheck' >/dev/null 2>&1";
    // The value from std::system is a wait status, so the exit code has to be taken out of it.
    // Status 2 means the check could not be made, as against 1 for findings.
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    DemoInstallation inst;
    std::string out;
    EXPECT_EQ(inst.Run("kwcheck", "--bogus", &out), 2) << out;
}

}  // namespace
}  // namespace kw::kwcheck
