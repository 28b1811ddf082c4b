// Loading the department names: the table's file is released from the
// workstation's log on every path, also when it cannot be opened.
#include <gtest/gtest.h>

#include <chrono>

#include "data/DepartmentNames.h"
#include "data/FileTable.h"
#include "platform/RecordLocks.h"
#include "stmprt/StatementFixture.h"

namespace kw::stmprt {
namespace {

using namespace std::chrono_literals;

class DepartmentNamesTest : public testing::StatementFixture {
  protected:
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
            ctx->files.Open(6, paths.DataPath, platform::FileMode::RandomRead, paths.RecordLength)
                .ok());
        tablePath = ctx->files.Path(6);
        ASSERT_EQ(ctx->network.LogRecord(6, 1), 0);
        ASSERT_EQ(ctx->network.LockRecordSet(1), 0);
        ctx->files.Close(6);
        ASSERT_FALSE(OtherCanLock());
    }
    data::DepartmentNames Load() {
        return data::LoadDepartmentNames(ctx->screen, ctx->shared.FileTable, ctx->files,
                                         ctx->network, 6);
    }

    DepartmentNamesTest() {
        data::PrepareFileNames(ctx->shared.FileTable, data::kDepartmentTableEntry, paths);
    }
    data::FilePaths paths;
    std::string tablePath;
};

TEST_F(DepartmentNamesTest, ReadTheTableThenCloseAndRelease) {
    HoldALockOnTheTable();
    const data::DepartmentNames names = Load();
    EXPECT_EQ(names[1], "DRY CLEAN");
    EXPECT_FALSE(ctx->files.IsOpen(6));
    EXPECT_TRUE(OtherCanLock());
}

TEST_F(DepartmentNamesTest, ATableThatCannotBeOpenedIsReleasedAsWell) {
    HoldALockOnTheTable();
    dir.Remove("KWP1.DAT");
    keys->Esc();  // the file error waits for it
    const data::DepartmentNames names = Load();
    EXPECT_EQ(names[1], "");
    EXPECT_TRUE(keys->events.empty());
    EXPECT_TRUE(OtherCanLock());
}

}  // namespace
}  // namespace kw::stmprt
