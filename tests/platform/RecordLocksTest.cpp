#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/RecordLocks.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using std::chrono::milliseconds;
using test::TempDir;

class RecordLocksTest : public ::testing::Test {
  protected:
    RecordLocksTest() {
        dir.Write("Tickets.Dat", std::string(512, 'r'));
        dir.Write("Tickets.Idx", std::string(1024, 'n'));
    }
    TempDir dir;
    std::string data = dir.File("Tickets.Dat");
    std::string index = dir.File("Tickets.Idx");
};

// The byte of the file at path that another open file holds, -1 when none.
long HeldByte(const std::string& path, long from, long length) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    long holder = -1;
    if (fd >= 0 && !ByteRangeHeld(fd, from, length, &holder)) holder = -1;
    if (fd >= 0) ::close(fd);
    return holder;
}

// Locks one record of a file with a RecordLocks object of its own.
Status LockOne(RecordLocks& locks, const std::string& path, long recordNo) {
    // The whole set is asked for, not just this record. A refused record stays logged until
    // ClearRecord takes it out, so a later call would ask for it again.
    if (Status logged = locks.LogRecord(path, recordNo); !logged) return logged;
    return locks.LockRecordSet();
}

TEST_F(RecordLocksTest, LocksLieOnTheFileTheyProtectBeyondItsData) {
    // The lock folder only names the journals and the build lock.
    EXPECT_EQ(RecordLocks::LockFilePath(data), dir.File(".kwlock/TICKETS.DAT"));
    EXPECT_EQ(RecordLocks::LockFilePath(dir.File("sub/../Tickets.Dat")),
              dir.File(".kwlock/TICKETS.DAT"));
    struct Case {
        long recordNo;
    };
    for (Case c : {Case{0}, Case{1}, Case{300}, Case{32766}, Case{65535}}) {
        SCOPED_TRACE(c.recordNo);
        RecordLocks locks;
        ASSERT_TRUE(LockOne(locks, data, c.recordNo).ok());
        EXPECT_EQ(HeldByte(data, 0, 0), RecordLockByte(c.recordNo));
        ASSERT_TRUE(locks.ClearRecord(data, c.recordNo).ok());
        EXPECT_EQ(HeldByte(data, 0, 0), -1);
    }
    RecordLocks kit;
    ASSERT_TRUE(kit.LockIndex(index).ok());
    EXPECT_EQ(HeldByte(index, 0, 0), kIndexLockByte);
    // Beyond 32,766 records of 65,535 bytes and 65,535 nodes, below 2^31.
    EXPECT_GT(RecordLockByte(0), 32766L * 65535L);
    EXPECT_GT(RecordLockByte(0), 65535L * 1024L);
    EXPECT_LT(kReadersLockByte, 1L << 31);
    EXPECT_FALSE(std::filesystem::exists(dir.File(".kwlock")));
    // The data file is as it was: a lock is no write.
    EXPECT_EQ(std::filesystem::file_size(data), 512u);
}

TEST_F(RecordLocksTest, AFileThatIsNotThereCannotBeLocked) {
    RecordLocks locks(milliseconds(0));
    EXPECT_FALSE(LockOne(locks, dir.File("Missing.Dat"), 1).ok());
    EXPECT_FALSE(std::filesystem::exists(dir.File("Missing.Dat")));
    EXPECT_FALSE(locks.LockIndex(dir.File("New.Idx")).ok());
    EXPECT_FALSE(std::filesystem::exists(dir.File("New.Idx")));
}

TEST_F(RecordLocksTest, AReadOnlyIndexIsLockedSharedAndARecordNotAtAll) {
    ASSERT_EQ(chmod(index.c_str(), 0444), 0);
    ASSERT_EQ(chmod(data.c_str(), 0444), 0);
    if (access(index.c_str(), W_OK) == 0) GTEST_SKIP() << "root writes read-only files";
    RecordLocks first(milliseconds(0)), second(milliseconds(0));
    EXPECT_TRUE(first.LockIndex(index).ok());
    EXPECT_TRUE(second.LockIndex(index).ok());  // both shared
    EXPECT_FALSE(LockOne(first, data, 1).ok());
}

TEST_F(RecordLocksTest, TwoWorkstationsContendForRecords) {
    RecordLocks first(milliseconds(0));
    RecordLocks second(milliseconds(50));
    ASSERT_TRUE(LockOne(first, data, 7).ok());
    EXPECT_TRUE(LockOne(first, data, 7).ok());  // held already
    EXPECT_FALSE(LockOne(second, data, 7).ok());
    ASSERT_TRUE(second.ClearRecord(data, 7).ok());  // out of the log set again
    EXPECT_TRUE(LockOne(second, data, 8).ok());
    EXPECT_TRUE(LockOne(second, dir.File("sub/../Tickets.Dat"), 9).ok());  // one file, any spelling

    ASSERT_TRUE(first.ClearRecord(data, 7).ok());
    EXPECT_TRUE(LockOne(second, data, 7).ok());
    EXPECT_FALSE(LockOne(first, dir.File("./Tickets.Dat"), 7).ok());
}

TEST_F(RecordLocksTest, AFailedLockSetHoldsNothingItTook) {
    RecordLocks holder(milliseconds(0));
    ASSERT_TRUE(LockOne(holder, data, 2).ok());
    // Record 2 is taken, so the set 1, 2, 3 must fail as a whole. The asker stays alive while the
    // third object takes 1 and 3, so it is the failed call that freed them, not the destructor.
    RecordLocks asker(milliseconds(60));
    ASSERT_TRUE(asker.LogRecord(data, 1).ok());
    ASSERT_TRUE(asker.LogRecord(data, 2).ok());
    ASSERT_TRUE(asker.LogRecord(data, 3).ok());
    EXPECT_FALSE(asker.LockRecordSet().ok());
    RecordLocks third(milliseconds(0));
    EXPECT_TRUE(LockOne(third, data, 1).ok());
    EXPECT_TRUE(LockOne(third, data, 3).ok());
}

TEST_F(RecordLocksTest, ClearFileAndTheEndReleaseEverything) {
    RecordLocks other(milliseconds(0));
    {
        RecordLocks locks(milliseconds(0));
        ASSERT_TRUE(LockOne(locks, data, 0).ok());
        ASSERT_TRUE(LockOne(locks, data, 300).ok());
        EXPECT_FALSE(LockOne(other, data, 300).ok());
        other.ClearRecord(data, 300);
        ASSERT_TRUE(locks.ClearFile(data).ok());
        EXPECT_TRUE(LockOne(other, data, 300).ok());
        ASSERT_TRUE(locks.ClearFile(dir.File("Never.Dat")).ok());  // a file never locked
        // ClearFile has freed 0 and 300 by now, so 400 is what the destructor has to release at
        // the end of the block.
        ASSERT_TRUE(LockOne(locks, data, 400).ok());
    }
    EXPECT_TRUE(LockOne(other, data, 400).ok());
    EXPECT_TRUE(LockOne(other, data, 0).ok());
}

TEST_F(RecordLocksTest, TheIndexLockHasAByteOfItsOwn) {
    RecordLocks kit(milliseconds(0));
    RecordLocks writer(milliseconds(0));
    ASSERT_TRUE(kit.LockIndex(index).ok());
    EXPECT_TRUE(kit.LockIndex(index).ok());
    ASSERT_TRUE(writer.LogRecord(index, 0).ok());
    ASSERT_TRUE(writer.LogRecord(index, kRecordLockCount - 1).ok());
    EXPECT_TRUE(writer.LockRecordSet().ok());  // record bytes never meet the index byte
    EXPECT_FALSE(writer.LockIndex(index).ok());
    EXPECT_TRUE(writer.LockIndex(data).ok());  // another file's index lock
    kit.UnlockIndex(index);
    EXPECT_TRUE(writer.LockIndex(index).ok());
    EXPECT_FALSE(kit.LockIndex(index).ok());
}

// A writer waiting for readers to end their commands keeps new readers back
// (the readers already in go on), and gets the lock once those in let it go;
// readers with no writer about lock beside each other without touching the
// writers' byte.
TEST_F(RecordLocksTest, AWaitingWriterKeepsNewReadersBack) {
    using Kind = RecordLocks::LockKind;
    using Outcome = RecordLocks::LockOutcome;
    RecordLocks reader(milliseconds(0)), late(milliseconds(0)), writer(milliseconds(3000));
    ASSERT_EQ(reader.TryLockIndex(index, nullptr, Kind::Shared), Outcome::Granted);
    ASSERT_EQ(late.TryLockIndex(index, nullptr, Kind::Shared), Outcome::Granted);
    EXPECT_EQ(HeldByte(index, kIndexWriterByte, 1), -1) << "a reader took the writers' byte";
    late.UnlockIndex(index);

    std::atomic<int> outcome{-1};
    std::thread waiting([&] { outcome = static_cast<int>(writer.TryLockIndex(index)); });
    // The writer holds its byte while it waits for the reader.
    for (int i = 0; i < 200 && HeldByte(index, kIndexWriterByte, 1) == -1; ++i)
        std::this_thread::sleep_for(milliseconds(5));
    EXPECT_EQ(HeldByte(index, kIndexWriterByte, 1), kIndexWriterByte);
    EXPECT_EQ(late.TryLockIndex(index, nullptr, Kind::Shared), Outcome::Refused)
        << "a new reader went in before the waiting writer";
    EXPECT_EQ(outcome.load(), -1) << "the writer did not wait for the reader";
    reader.UnlockIndex(index);
    waiting.join();
    EXPECT_EQ(outcome.load(), static_cast<int>(Outcome::Granted));
    EXPECT_EQ(late.TryLockIndex(index, nullptr, Kind::Shared), Outcome::Refused);
    writer.UnlockIndex(index);
    EXPECT_EQ(late.TryLockIndex(index, nullptr, Kind::Shared), Outcome::Granted);
}

TEST_F(RecordLocksTest, RecordNumbersOutsideTheLockRangeAreRefused) {
    RecordLocks locks;
    EXPECT_FALSE(locks.LogRecord(data, -1).ok());
    EXPECT_FALSE(locks.LogRecord(data, kRecordLockCount).ok());
    EXPECT_TRUE(locks.LockRecordSet().ok());  // an empty log set
}

TEST_F(RecordLocksTest, AnUnusableLockFolderDoesNotStopTheLocks) {
    // The locks lie on the files: a plain file where the lock folder should be is no hindrance.
    std::filesystem::create_directories(dir.File("locked"));
    dir.Write("locked/.kwlock", "a file where the folder should be");
    dir.Write("locked/DATA.DAT", "r");
    RecordLocks locks(milliseconds(0));
    dir.Write("locked/DATA.IDX", "n");
    EXPECT_TRUE(LockOne(locks, dir.File("locked/DATA.DAT"), 1).ok());
    EXPECT_TRUE(locks.LockIndex(dir.File("locked/DATA.IDX")).ok());
}

// Two processes: the child asks for the record the parent holds.
class RecordLocksProcessTest : public RecordLocksTest {
  protected:
    // Starts a child that locks record 5 with the given wait and exits 0 when
    // it got the lock, 1 when it did not; returns once the child is asking.
    pid_t StartAsker(milliseconds wait) {
        // The child sends a byte through this pipe just before it asks for the lock, so the
        // parent's timing does not include the child's start.
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            // Made after the fork, so the child asks with an object of its own and not with its
            // copy of the parent's holder.
            RecordLocks locks(wait);
            bool logged = locks.LogRecord(data, 5).ok();
            ssize_t ignored = write(ready[1], "r", 1);
            (void)ignored;
            bool got = logged && locks.LockRecordSet().ok();
            // _exit runs no destructors, so the child's copy of the fixture does not clean up dir
            // while the parent still uses it.
            _exit(got ? 0 : 1);
        }
        // With the parent's write end closed, a child that dies early makes the read return 0
        // instead of blocking for good.
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        return child;
    }
    static int ExitCode(pid_t child) {
        int status = 0;
        // -1 stands apart from the child's own answers 0 and 1.
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
};

TEST_F(RecordLocksProcessTest, TheSecondWaitsAndGetsTheLockOnceTheFirstClearsIt) {
    RecordLocks first;
    ASSERT_TRUE(LockOne(first, data, 5).ok());
    pid_t child = StartAsker(milliseconds(10000));
    ASSERT_GT(child, 0);
    // Long enough for a child that does not wait to have exited, and far short of its 10 second
    // limit.
    std::this_thread::sleep_for(milliseconds(300));
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);  // still waiting for the record
    ASSERT_TRUE(first.ClearRecord(data, 5).ok());
    EXPECT_EQ(ExitCode(child), 0);
}

TEST_F(RecordLocksProcessTest, TheSecondFailsAfterTheBoundedWait) {
    RecordLocks first;
    ASSERT_TRUE(LockOne(first, data, 5).ok());
    pid_t child = StartAsker(milliseconds(300));
    ASSERT_GT(child, 0);
    EXPECT_EQ(ExitCode(child), 1);
    RecordLocks third(milliseconds(0));
    EXPECT_FALSE(LockOne(third, data, 5).ok());  // the first still holds it
    first.ClearRecord(data, 5);
    third.ClearRecord(data, 5);
    EXPECT_TRUE(LockOne(third, data, 5).ok());
}

// A workstation killed while it holds a record lock and the index lock
// leaves neither behind: the next one gets both at once, without waiting.
TEST_F(RecordLocksProcessTest, LocksOfAKilledWorkstationAreFreeAtOnce) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        RecordLocks locks(milliseconds(0));
        const bool held = LockOne(locks, data, 5).ok() && locks.LockIndex(index).ok();
        ssize_t ignored = write(ready[1], held ? "y" : "n", 1);
        (void)ignored;
        // pause returns after a handled signal, hence the loop.
        for (;;) pause();  // holds them until it is killed
    }
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_EQ(byte, 'y') << "the child did not get the locks";

    // Shows first that the child's locks really hold; otherwise the grants after the kill would
    // prove nothing.
    RecordLocks other(milliseconds(0));
    EXPECT_FALSE(LockOne(other, data, 5).ok()) << "the child's record lock does not hold";
    EXPECT_NE(other.TryLockIndex(index), RecordLocks::LockOutcome::Granted)
        << "the child's index lock does not hold";

    // SIGKILL cannot be caught, so no destructor releases the locks; the system has to drop them
    // with the process.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting for the child's end makes sure it is gone before the next object asks with no wait
    // at all.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    RecordLocks next(milliseconds(0));
    EXPECT_TRUE(LockOne(next, data, 5).ok());
    EXPECT_EQ(next.TryLockIndex(index), RecordLocks::LockOutcome::Granted);
}

TEST(RecordLocksReplaced, AnIndexLockIsTakenOnTheNodeFileNowAtItsPath) {
    // A workstation keeps its node file open for its locks; a rebuild renames
    // a new node file into place and another workstation locks that one. The
    // first workstation's next lock is on the new file (so it waits), not on
    // the file taken away (where it would be granted and work alone).
    TempDir dir;
    const std::string index = dir.Path() + "/KWC1.IDX";
    dir.Write("KWC1.IDX", "old");
    RecordLocks first(std::chrono::milliseconds(0));
    ASSERT_EQ(first.TryLockIndex(index), RecordLocks::LockOutcome::Granted);
    first.UnlockIndex(index);

    dir.Write("~KWC1.IDX", "new");
    std::filesystem::rename(dir.Path() + "/~KWC1.IDX", index);
    RecordLocks second(std::chrono::milliseconds(0));
    ASSERT_EQ(second.TryLockIndex(index), RecordLocks::LockOutcome::Granted);
    EXPECT_EQ(first.TryLockIndex(index), RecordLocks::LockOutcome::Refused)
        << "the lock was granted on the file taken away";

    second.UnlockIndex(index);
    EXPECT_EQ(first.TryLockIndex(index), RecordLocks::LockOutcome::Granted);
}

TEST(RecordLocksReplaced, AtTheFirstLockTheNodeFileIsTheOneAtItsPath) {
    // The index kit looks at the path only for the first lock on the node
    // file it opened for its locks. That file may be renamed over while the
    // first lock waits: the lock granted then is on the file now there.
    TempDir dir;
    const std::string index = dir.Path() + "/KWC1.IDX";
    dir.Write("KWC1.IDX", "old");
    RecordLocks rebuild(std::chrono::milliseconds(0));
    ASSERT_EQ(rebuild.TryLockIndex(index), RecordLocks::LockOutcome::Granted);
    RecordLocks kit(std::chrono::milliseconds(0));
    const auto firstLock = RecordLocks::PathCheck::AtFirstLock;
    const auto exclusive = RecordLocks::LockKind::Exclusive;
    ASSERT_EQ(kit.TryLockIndex(index, nullptr, exclusive, firstLock),
              RecordLocks::LockOutcome::Refused);

    dir.Write("~KWC1.IDX", "new");
    std::filesystem::rename(dir.Path() + "/~KWC1.IDX", index);
    rebuild.UnlockIndex(index);
    ASSERT_EQ(kit.TryLockIndex(index, nullptr, exclusive, firstLock),
              RecordLocks::LockOutcome::Granted);
    RecordLocks other(std::chrono::milliseconds(0));
    EXPECT_EQ(other.TryLockIndex(index), RecordLocks::LockOutcome::Refused)
        << "the first lock was granted on the file taken away";
    kit.UnlockIndex(index);
    EXPECT_EQ(other.TryLockIndex(index), RecordLocks::LockOutcome::Granted);
}

}  // namespace
}  // namespace kw::platform
