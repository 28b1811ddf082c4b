// Loading the department names: the table's file is released from the
// workstation's log on every path, also when it cannot be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "base/ItemList.h"
#include "data/ArFixture.h"
#include "data/DepartmentNames.h"
#include "data/FileTable.h"
#include "platform/RecordLocks.h"

namespace kw::data {
namespace {

using namespace std::chrono_literals;

constexpr int kDepartmentRecordLength = 32;

class DepartmentNamesTest : public ::testing::Test {
  protected:
    DepartmentNamesTest() {
        f.Entry(kDepartmentTableEntry, "KWP1.DAT", kDepartmentRecordLength);
        std::vector<std::string> records;
        const std::vector<std::string> names = {"DRY CLEAN", " LAUNDRY", "ALTERATIONS"};
        for (int i = 0; i < kDepartments; ++i) {
            auto record = base::WriteItems({i, i < static_cast<int>(names.size()) ? names[i] : ""},
                                           kDepartmentRecordLength);
            EXPECT_TRUE(record.ok());
            records.push_back(*record);
        }
        f.WriteFile(kDepartmentTableEntry, records);
        PrepareFileNames(f.table, kDepartmentTableEntry, paths);
    }

    // Whether another workstation can lock record 1 of the table now.
    bool OtherCanLock() {
        platform::RecordLocks other(10ms);
        other.LogRecord(tablePath, 1);
        return other.LockRecordSet().ok();
    }
    // This workstation holds a lock on record 1 of the table (left by an
    // earlier request), as the shell's log keeps it until the file is cleared.
    void HoldALockOnTheTable() {
        ASSERT_TRUE(
            f.files->Open(6, paths.DataPath, platform::FileMode::RandomRead, paths.RecordLength)
                .ok());
        tablePath = f.files->Path(6);
        ASSERT_EQ(f.net->LogRecord(6, 1), 0);
        ASSERT_EQ(f.net->LockRecordSet(1), 0);
        f.files->Close(6);
        ASSERT_FALSE(OtherCanLock());
    }
    DepartmentNames Load() { return LoadDepartmentNames(f.fx.s, f.table, *f.files, *f.net, 6); }

    testing::ArFixture f;
    FilePaths paths;
    std::string tablePath;
};

TEST_F(DepartmentNamesTest, ReadTheTableThenCloseAndRelease) {
    HoldALockOnTheTable();
    const DepartmentNames names = Load();
    EXPECT_EQ(names[1], "DRY CLEAN");
    EXPECT_FALSE(f.files->IsOpen(6));
    EXPECT_TRUE(OtherCanLock());
}

TEST_F(DepartmentNamesTest, ATableThatCannotBeOpenedIsReleasedAsWell) {
    HoldALockOnTheTable();
    // The lock lies on the file itself: another name of the same file (a
    // hard link) still shows whether it is held once the table's name is gone.
    const std::string kept = tablePath + ".KEPT";
    ASSERT_EQ(::link(tablePath.c_str(), kept.c_str()), 0);
    f.dir.Remove("KWP1.DAT");
    f.fx.keys.Esc();  // the file error waits for it
    const DepartmentNames names = Load();
    EXPECT_EQ(names[1], "");
    EXPECT_TRUE(f.fx.keys.events.empty());
    tablePath = kept;
    EXPECT_TRUE(OtherCanLock());
}

}  // namespace
}  // namespace kw::data
