// An open in mode 2 that waits for the index lock of a rebuild finds the
// files as they are once it has the lock: the new header, put in place under
// another spelling while the open waited, is the one it opens.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "IndexKitTestSupport.h"

namespace kw::indexkit {
namespace {

TEST(IndexKitOpenUnderLock, FindsTheHeaderPutInPlaceWhileItWaited) {
    test::TempDir drive;
    {
        testing::KitOnDrive kit(drive);
        ASSERT_EQ(kit.Call("C\\F:Kw.Idx\\10\\1\\A\\1").result, 0);
        ASSERT_EQ(kit.Call("I\\1\\KEY").result, 0);
        ASSERT_EQ(kit.Call("K\\1").result, 0);
    }
    // The rebuild holds the lock and has the old header away.
    platform::RecordLocks rebuild;
    ASSERT_EQ(rebuild.TryLockIndex(drive.File("Kw.Idx")),
              platform::RecordLocks::LockOutcome::Granted);
    std::filesystem::rename(drive.File("Kw.Map"), drive.File("away"));
    std::atomic<int> opened{-1};
    std::thread workstation([&] {
        testing::KitOnDrive kit(drive);
        kit.Call("Y\\2");
        opened = kit.Call("O\\F:KW.IDX\\1").result;  // looks for KW.MAP: not there yet
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(opened.load(), -1) << "the open did not wait for the lock";
    std::filesystem::rename(drive.File("away"), drive.File("Kw.Map"));
    rebuild.UnlockIndex(drive.File("Kw.Idx"));
    workstation.join();
    EXPECT_EQ(opened.load(), 0);
}

}  // namespace
}  // namespace kw::indexkit
