// The locks of a backup against the locks of writers, in one process (the
// locks belong to open files, so two RecordLocks objects stand for two
// workstations), and an unfinished command put back before the copy.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "indexkit/IndexKit.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitRecovery.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"
#include "platform/SpanLock.h"
#include "platform/WriteFaults.h"
#include "tools/kwbackup/BackupLocks.h"

namespace kw::kwbackup {
namespace {

using namespace std::chrono_literals;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BackupLocksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("KWC1.DAT", std::string(248 * 3, ' '));
        dir.Write("Kwc3.Mas", std::string(32, ' '));
        Kit kit(dir.Path());
        ASSERT_EQ(kit.Call("C\\F:KWC1.IDX\\10\\1\\A\\1"), 0);
        for (int i = 0; i < 20; ++i) ASSERT_EQ(kit.Call("I\\1\\KEY" + std::to_string(i)), 0);
        ASSERT_EQ(kit.Call("K\\1"), 0);
        set.dataFiles = {dir.File("KWC1.DAT"), dir.File("Kwc3.Mas")};
        set.indexes = {{dir.File("KWC1.IDX"), dir.File("KWC1.MAP")}};
        set.billingCenterData = dir.File("Kwc3.Mas");
    }

    struct Kit {
        explicit Kit(const std::string& d, platform::WriteFaults* faults = nullptr)
            : fs({{'F', d}}, d), kit(fs, locks, indexkit::IndexKitOptions{false, faults}) {}
        int Call(const std::string& command) {
            std::string text = command;
            int result = 0, record = 0, offset = 0;
            kit.Command(text, result, record, offset);
            return result;
        }
        platform::DosFileSystem fs;
        platform::RecordLocks locks;
        indexkit::IndexKit kit;
    };

    // Whether a writer gets the customer file's write lock within its wait.
    bool WriterGetsTheFile(std::chrono::milliseconds wait = 100ms) {
        platform::RecordLocks writer(wait);
        writer.LogRecord(dir.File("KWC1.DAT"), 0);
        return writer.LockRecordSet().ok();
    }

  public:
    test::TempDir dir;
    InstallationFileSet set;
};

TEST_F(BackupLocksTest, HeldLocksKeepEveryWriterOutUntilReleased) {
    InstallationLocks backup;
    ASSERT_TRUE(backup.Take(set, 1s));
    EXPECT_FALSE(WriterGetsTheFile());
    platform::RecordLocks indexWriter(100ms);
    EXPECT_EQ(indexWriter.TryLockIndex(dir.File("KWC1.IDX")),
              platform::RecordLocks::LockOutcome::Refused);
    platform::SpanLock build(dir.File("Kwc3.Mas"), platform::kFileSetLockByte);
    EXPECT_EQ(build.TryTake(platform::SpanLock::Kind::Exclusive),
              platform::SpanLock::Outcome::Busy);
    // A listing opening the billing-center files shares the lock with a backup.
    platform::SpanLock listing(dir.File("Kwc3.Mas"), platform::kFileSetLockByte);
    EXPECT_EQ(listing.TryTake(platform::SpanLock::Kind::Shared),
              platform::SpanLock::Outcome::Granted);
    backup.Release();
    EXPECT_TRUE(WriterGetsTheFile());
    EXPECT_EQ(indexWriter.TryLockIndex(dir.File("KWC1.IDX")),
              platform::RecordLocks::LockOutcome::Granted);
    EXPECT_EQ(build.TryTake(platform::SpanLock::Kind::Exclusive), platform::SpanLock::Outcome::Busy)
        << "the listing still holds it";
}

// Each lock a writer holds for long keeps the backup from starting; it
// gives up when its patience runs out, naming what was busy.
TEST_F(BackupLocksTest, ALockHeldByAWriterIsWaitedForThenGivenUp) {
    const struct {
        const char* name;
        std::function<std::function<void()>(BackupLocksTest&)> hold;  // gives the release
        const char* said;
    } cases[] = {
        {"the data file's write lock",
         [](BackupLocksTest& t) {
             auto w = std::make_shared<platform::RecordLocks>();
             w->LogRecord(t.dir.File("KWC1.DAT"), 0);
             EXPECT_TRUE(w->LockRecordSet());
             return [w] {};
         },
         "locked by another workstation"},
        {"the index lock",
         [](BackupLocksTest& t) {
             auto w = std::make_shared<platform::RecordLocks>();
             EXPECT_EQ(w->TryLockIndex(t.dir.File("KWC1.IDX")),
                       platform::RecordLocks::LockOutcome::Granted);
             return [w] {};
         },
         "KWC1.IDX is locked"},
        {"a billing-center build",
         [](BackupLocksTest& t) {
             auto w = std::make_shared<platform::SpanLock>(t.dir.File("Kwc3.Mas"),
                                                           platform::kFileSetLockByte);
             EXPECT_EQ(w->TryTake(platform::SpanLock::Kind::Exclusive),
                       platform::SpanLock::Outcome::Granted);
             return [w] {};
         },
         "being built"},
    };
    for (const auto& c : cases) {
        auto release = c.hold(*this);
        {
            InstallationLocks backup;
            const auto start = std::chrono::steady_clock::now();
            platform::Status taken = backup.Take(set, 300ms);
            EXPECT_FALSE(taken) << c.name;
            EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << c.name;
            EXPECT_NE(taken.message().find(c.said), std::string::npos)
                << c.name << ": " << taken.message();
        }
        release = nullptr;  // the holder goes, and with it its lock
        InstallationLocks backup;
        EXPECT_TRUE(backup.Take(set, 1s)) << c.name << " once released";
    }
}

// While the backup waits for an index a rebuild holds, it holds nothing for
// long: a writer of the data file still gets in.
TEST_F(BackupLocksTest, WaitingForOneLockHoldsUpNoWriterOfTheOthers) {
    platform::RecordLocks rebuild;
    ASSERT_EQ(rebuild.TryLockIndex(dir.File("KWC1.IDX")),
              platform::RecordLocks::LockOutcome::Granted);
    std::atomic<bool> taken{false};
    std::thread backupThread([&] {
        InstallationLocks backup;
        taken = backup.Take(set, 5s).ok();
    });
    std::this_thread::sleep_for(100ms);
    int granted = 0;
    for (int i = 0; i < 5; ++i) granted += WriterGetsTheFile(500ms) ? 1 : 0;
    EXPECT_EQ(granted, 5);
    EXPECT_FALSE(taken);
    rebuild.UnlockIndex(dir.File("KWC1.IDX"));
    backupThread.join();
    EXPECT_TRUE(taken);
}

// A workstation stopped in the middle of an insert leaves an unfinished
// journal; the backup puts the index back under its lock before it copies.
TEST_F(BackupLocksTest, AnUnfinishedCommandIsPutBackBeforeTheCopy) {
    const std::string before = ReadAll(dir.File("KWC1.IDX")) + ReadAll(dir.File("KWC1.MAP"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        platform::WriteFaults faults;
        Kit kit(dir.Path(), &faults);
        kit.Call("Y\\2");
        kit.Call("O\\F:KWC1.IDX\\1");
        faults.StopAt(3);  // the leaf written, the header not
        kit.Call("I\\1\\NEW");
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(indexkit::InspectJournal(dir.File("KWC1.IDX"), dir.File("KWC1.MAP")).unfinished);
    ASSERT_NE(ReadAll(dir.File("KWC1.IDX")) + ReadAll(dir.File("KWC1.MAP")), before);

    InstallationLocks backup;
    ASSERT_TRUE(backup.Take(set, 1s));
    EXPECT_FALSE(indexkit::InspectJournal(dir.File("KWC1.IDX"), dir.File("KWC1.MAP")).unfinished);
    EXPECT_EQ(ReadAll(dir.File("KWC1.IDX")) + ReadAll(dir.File("KWC1.MAP")), before);
    EXPECT_TRUE(indexkit::CheckIndex(dir.File("KWC1.IDX"), dir.File("KWC1.MAP")).Sound());
}

}  // namespace
}  // namespace kw::kwbackup
