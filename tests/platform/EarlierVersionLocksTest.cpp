#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/ByteLock.h"
#include "platform/EarlierVersionLocks.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

// A lock the way a program would hold it: an open file of its own.
class HeldLock {
  public:
    HeldLock(const std::string& path, long byte) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
        EXPECT_GE(fd_, 0) << path;
        EXPECT_TRUE(SetByteLock(fd_, byte, F_WRLCK)) << path << " byte " << byte;
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int fd_ = -1;
};

TEST(EarlierVersionLocks, OnlyTheLocksOfAnEarlierVersionAreFound) {
    struct Case {
        const char* file;  // in the lock folder
        long byte;
        bool found;
        int station;  // -1: not told
    };
    const Case cases[] = {
        {"STATIONS", 3, true, 3},  // an earlier program's station lock
        {"STATIONS", 20, true, 20},
        {"TICKETS.DAT", 12, true, -1},   // an earlier program's record lock
        {"KWC1.IDX", 65536, true, -1},   // an earlier index kit's command lock
        {"KWC3.MAS", 65537, false, -1},  // the billing-center build lock, taken alike by both
        {"KWC1.IDX.JNL", 0, false, -1},  // a journal
        {"STATIONS.LCK", 2, false, -1},  // this version's station lock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " byte " + std::to_string(c.byte));
        TempDir dir;
        const std::string folder = dir.File(".kwlock");
        std::filesystem::create_directory(folder);
        dir.Write(".kwlock/OTHER.DAT", "");  // an earlier lock file nobody holds
        auto found = FindEarlierVersionLock(folder);
        EXPECT_FALSE(found.has_value());
        HeldLock held(folder + "/" + c.file, c.byte);
        found = FindEarlierVersionLock(folder);
        ASSERT_EQ(found.has_value(), c.found);
        if (!found) continue;
        EXPECT_EQ(found->file, folder + "/" + c.file);
        EXPECT_EQ(found->station.value_or(-1), c.station);
    }
}

TEST(EarlierVersionLocks, AMissingFolderHoldsNone) {
    TempDir dir;
    EXPECT_FALSE(FindEarlierVersionLock(dir.File(".kwlock")).has_value());
}

}  // namespace
}  // namespace kw::platform
