// Locks held across a span of work: shared holders together, an exclusive
// holder alone, a waiting taker told once and granted when the holder lets go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/SpanLock.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using namespace std::chrono_literals;
using Kind = SpanLock::Kind;
using Outcome = SpanLock::Outcome;

TEST(SpanLockTest, SharedHoldersTogetherAnExclusiveHolderAlone) {
    test::TempDir dir;
    const std::string data = dir.File("Kwc3.Mas");
    // Each lock is its own open file description, as another workstation's.
    SpanLock a(data, 65537), b(data, 65537), c(data, 65537);
    EXPECT_EQ(a.TryTake(Kind::Shared), Outcome::Granted);
    EXPECT_EQ(b.TryTake(Kind::Shared), Outcome::Granted);
    EXPECT_EQ(c.TryTake(Kind::Exclusive), Outcome::Busy);
    a.Release();
    b.Release();
    EXPECT_EQ(c.TryTake(Kind::Exclusive), Outcome::Granted);
    EXPECT_EQ(a.TryTake(Kind::Shared), Outcome::Busy);
    EXPECT_EQ(a.Take(Kind::Shared, 100ms), Outcome::Busy);  // patience runs out
    // Another byte of the same lock file is another lock.
    SpanLock other(data, 65538);
    EXPECT_EQ(other.TryTake(Kind::Exclusive), Outcome::Granted);

    struct stat st {};
    ASSERT_EQ(::stat(dir.File(".kwlock/KWC3.MAS").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

TEST(SpanLockTest, WaitingTakerIsToldOnceAndGrantedWhenTheHolderLetsGo) {
    test::TempDir dir;
    const std::string data = dir.File("Kwc3.Mas");
    SpanLock holder(data, 65537), waiter(data, 65537);
    ASSERT_EQ(holder.TryTake(Kind::Exclusive), Outcome::Granted);
    std::thread release([&] {
        std::this_thread::sleep_for(200ms);
        holder.Release();
    });
    int told = 0;
    EXPECT_EQ(waiter.Take(Kind::Shared, SpanLock::kNoLimit, [&] { ++told; }), Outcome::Granted);
    release.join();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(waiter.Held());
}

TEST(SpanLockTest, ALockFolderThatCannotBeMadeFails) {
    test::TempDir dir;
    dir.Write(".kwlock", "a file where the folder would go");
    SpanLock lock(dir.File("Kwc3.Mas"), 65537);
    EXPECT_EQ(lock.TryTake(Kind::Exclusive), Outcome::Failed);
    EXPECT_NE(lock.Failure().find(".kwlock"), std::string::npos) << lock.Failure();
}

}  // namespace
}  // namespace kw::platform
