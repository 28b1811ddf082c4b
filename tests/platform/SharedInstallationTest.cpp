// The platform side of an installation shared by several workstations and
// accounts: what the programs create is usable by the group, a station
// number is held by one program, stop signals end a program at a stopping
// point, long lock waits are told, and work files go whichever way a run ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/BlockFile.h"
#include "platform/Directory.h"
#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "platform/KeySource.h"
#include "platform/PrinterDevice.h"
#include "platform/ProgramEnd.h"
#include "platform/RecordLocks.h"
#include "platform/SharedFiles.h"
#include "platform/StationLock.h"
#include "platform/StopSignals.h"
#include "platform/WorkFile.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using std::chrono::milliseconds;
using test::TempDir;

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Every way a program creates a file or folder, under a strict and the usual
// umask: the group can read and write what was made.
TEST(SharedFiles, WhatTheProgramsCreateIsGroupReadableAndWritable) {
    struct Creator {
        const char* name;
        std::function<std::string(const TempDir&)> make;  // the path it made
    };
    const Creator creators[] = {
        {"block file",
         [](const TempDir& d) {
             auto f = BlockFile::Open(d.File("KWC3.IDX"), BlockFile::Mode::Create);
             EXPECT_TRUE(f.ok());
             return d.File("KWC3.IDX");
         }},
        {"record file",
         [](const TempDir& d) {
             DosFileSystem fs({}, d.Path());
             FileSet files(fs);
             EXPECT_TRUE(files.Open(2, "Kwc3.Mas", FileMode::Random, 32).ok());
             return d.File("Kwc3.Mas");
         }},
        {"output file",
         [](const TempDir& d) {
             DosFileSystem fs({}, d.Path());
             FileSet files(fs);
             EXPECT_TRUE(files.Open(3, "OUT.TXT", FileMode::Output).ok());
             return d.File("OUT.TXT");
         }},
        {"lock folder",
         [](const TempDir& d) {
             StationLock lock;
             EXPECT_EQ(lock.Take(d.File(".kwlock"), 1), StationLock::Outcome::Held);
             return d.File(".kwlock");
         }},
        {"station lock file",
         [](const TempDir& d) {
             StationLock lock;
             EXPECT_EQ(lock.Take(d.File(".kwlock"), 1), StationLock::Outcome::Held);
             return d.File(".kwlock/STATIONS.LCK");
         }},
        {"printer file",
         [](const TempDir& d) {
             DosFileSystem fs({}, d.Path());
             PrinterDevice printer(d.File("LPT1.PRN"), fs);
             EXPECT_TRUE(printer.Write("x").ok());
             EXPECT_TRUE(printer.EndJob().ok());
             return d.File("LPT1.PRN");
         }},
    };
    for (mode_t mask : {mode_t{022}, mode_t{077}}) {
        for (const Creator& c : creators) {
            SCOPED_TRACE(std::string(c.name) +
                         (mask == 022 ? " under umask 022" : " under umask 077"));
            TempDir dir;
            const mode_t old = umask(mask);
            const std::string made = c.make(dir);
            umask(old);
            const mode_t mode = ModeOf(made);
            EXPECT_EQ(mode & (S_IRGRP | S_IWGRP), S_IRGRP | S_IWGRP) << std::oct << mode;
            EXPECT_EQ(mode & S_IWOTH, 0u) << "others never write";
            if (mask == 077) EXPECT_EQ(mode & S_IRWXO, 0u) << "others keep what the umask gives";
        }
    }
}

// The folders of an installation that kwdemo makes: group-shared, never
// writable by others, under every umask (umask 000 included).
TEST(SharedFiles, FoldersMadeForAnInstallationAreSharedWhateverTheUmask) {
    for (mode_t mask : {mode_t{000}, mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        TempDir dir;
        const mode_t old = umask(mask);
        const Status made = MakeDirectory(dir.File("shop/demo"));
        umask(old);
        ASSERT_TRUE(made.ok()) << made.message();
        for (const char* folder : {"shop", "shop/demo"}) {
            const mode_t mode = ModeOf(dir.File(folder));
            EXPECT_EQ(mode & S_IRWXG, S_IRWXG) << folder << " " << std::oct << mode;
            EXPECT_EQ(mode & S_IWOTH, 0u) << folder << " " << std::oct << mode;
        }
    }
    // A folder already there keeps its mode.
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("kept").c_str(), 0700), 0);
    EXPECT_TRUE(MakeDirectory(dir.File("kept")).ok());
    EXPECT_EQ(ModeOf(dir.File("kept")), 0700u);
}

// A symbolic link in the place of a file the programs make for themselves is
// refused, whatever the way it is opened, and nothing is written through it;
// a data file of the file table is followed.
TEST(SharedFiles, ALinkInThePlaceOfAnOwnFileIsRefused) {
    struct Opener {
        const char* what;
        std::function<std::string(const TempDir&)> open;  // the message, "" when it opened
    };
    auto status = [](const Status& s) { return s.ok() ? std::string() : s.message(); };
    const Opener refused[] = {
        {"block file made",
         [](const TempDir& d) {
             return BlockFile::Open(d.File("LINK"), BlockFile::Mode::Create, Links::Refuse)
                 .status()
                 .message();
         }},
        {"block file opened",
         [](const TempDir& d) {
             return BlockFile::Open(d.File("LINK"), BlockFile::Mode::ReadWrite, Links::Refuse)
                 .status()
                 .message();
         }},
        {"sequential output",
         [&](const TempDir& d) {
             DosFileSystem fs({}, d.Path());
             FileSet files(fs);
             return status(files.Open(1, "LINK", FileMode::Output, 0, Links::Refuse));
         }},
        {"record file",
         [&](const TempDir& d) {
             DosFileSystem fs({}, d.Path());
             FileSet files(fs);
             return status(files.Open(1, "LINK", FileMode::Random, 32, Links::Refuse));
         }},
        {"folder", [&](const TempDir& d) { return status(MakeSharedDirectory(d.File("LINK"))); }},
    };
    for (const Opener& o : refused) {
        SCOPED_TRACE(o.what);
        TempDir dir, other;
        const std::string target = other.Write("notes", "another account's notes");
        ASSERT_EQ(::symlink(target.c_str(), dir.File("LINK").c_str()), 0);
        const std::string message = o.open(dir);
        EXPECT_NE(message.find("LINK is a link: remove it"), std::string::npos) << message;
        EXPECT_EQ(other.Read("notes"), "another account's notes");
    }
    // A link that points nowhere is refused the same, and nothing is made where it points.
    TempDir dir, other;
    ASSERT_EQ(::symlink(other.File("made").c_str(), dir.File("LINK").c_str()), 0);
    EXPECT_FALSE(BlockFile::Open(dir.File("LINK"), BlockFile::Mode::Create, Links::Refuse).ok());
    EXPECT_FALSE(other.Exists("made"));
    // Followed: a data file of the file table linked on purpose.
    const std::string target = other.Write("KWC1.DAT", "customers");
    ASSERT_EQ(::symlink(target.c_str(), dir.File("KWC1.DAT").c_str()), 0);
    DosFileSystem fs({}, dir.Path());
    FileSet files(fs);
    ASSERT_TRUE(files.Open(1, "KWC1.DAT", FileMode::RandomRead, 9).ok());
    EXPECT_EQ(*files.ReadRecord(1, 1), "customers");
}

TEST(SharedFiles, AnExistingFileKeepsItsModeAndContent) {
    TempDir dir;
    const std::string path = dir.Write("KWC1.DAT", "customers");
    ::chmod(path.c_str(), 0600);
    int fd = OpenShared(path, O_RDWR | O_CREAT | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(dir.Read("KWC1.DAT"), "customers");
    EXPECT_LT(OpenShared(dir.File("NEW.DAT"), O_RDONLY), 0);  // without O_CREAT nothing is made
    EXPECT_FALSE(dir.Exists("NEW.DAT"));
}

// A folder with the set-group-ID bit gives its group to what is made in it,
// and the lock folder made inside keeps the bit for the files made later.
TEST(SharedFiles, TheFolderDecidesTheGroup) {
    TempDir dir;
    const std::string shop = dir.File("shop");
    ASSERT_EQ(::mkdir(shop.c_str(), 0775), 0);
    const gid_t other = getgid() == 0 ? 4242 : getgid();
    if (::chown(shop.c_str(), static_cast<uid_t>(-1), other) != 0) GTEST_SKIP() << "cannot chown";
    ASSERT_EQ(::chmod(shop.c_str(), 02775), 0);
    const mode_t old = umask(022);
    ASSERT_TRUE(MakeSharedDirectory(shop + "/.kwlock").ok());
    int fd = OpenShared(shop + "/.kwlock/KWC1.DAT", O_RDWR | O_CREAT | O_CLOEXEC);
    umask(old);
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct stat folder {
    }, file{};
    ASSERT_EQ(::stat((shop + "/.kwlock").c_str(), &folder), 0);
    ASSERT_EQ(::stat((shop + "/.kwlock/KWC1.DAT").c_str(), &file), 0);
    EXPECT_EQ(folder.st_gid, other);
    EXPECT_EQ(file.st_gid, other);
    EXPECT_TRUE(folder.st_mode & S_ISGID);
    EXPECT_EQ(folder.st_mode & S_IRWXG, S_IRWXG);
}

TEST(StationLockTest, OneProgramAStationNumber) {
    TempDir dir;
    const std::string folder = dir.File(".kwlock");
    auto first = std::make_unique<StationLock>();
    ASSERT_EQ(first->Take(folder, 1), StationLock::Outcome::Held);
    StationLock second;
    EXPECT_EQ(second.Take(folder, 1), StationLock::Outcome::InUse);
    EXPECT_EQ(second.Take(folder, 2), StationLock::Outcome::Held);
    StationLock third;
    EXPECT_EQ(third.Take(folder, 2), StationLock::Outcome::InUse);
    first.reset();  // the program ended
    EXPECT_EQ(third.Take(folder, 1), StationLock::Outcome::Held);
}

TEST(StationLockTest, AFolderThatCannotBeMadeFails) {
    TempDir dir;
    dir.Write("file", "x");
    StationLock lock;
    std::string why;
    EXPECT_EQ(lock.Take(dir.File("file/.kwlock"), 1, &why), StationLock::Outcome::Failed);
    EXPECT_NE(why.find("file/.kwlock"), std::string::npos) << why;
}

// A stop signal is only noted; the next stopping point ends the program with
// 128 + its number, and a lock wait gives up instead of waiting on.
TEST(StopSignalsTest, ASignalEndsTheProgramAtTheNextStoppingPoint) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        StopSignals stops;
        EXPECT_EQ(StopSignal(), 0);
        EXPECT_NO_THROW(EndIfStopped());
        ASSERT_EQ(::raise(signal), 0);  // noted, the process goes on
        EXPECT_EQ(StopSignal(), signal);
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_EQ(StopSignal(), signal) << "the first signal counts";
        try {
            EndIfStopped();
            ADD_FAILURE() << "not ended";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.status, 128 + signal);
        }
        auto keys = MakeScriptKeySource("1 2 3");
        EXPECT_THROW(keys->Next(), ProgramEnd);
        DosFileSystem fs({}, dir.Path());
        PrinterDevice printer(dir.File("LPT1.PRN"), fs);
        EXPECT_THROW(printer.Write("line"), ProgramEnd);

        RecordLocks holder, waiter(milliseconds(5000));
        dir.Write("KWC1.IDX", "");  // the lock lies on the node file
        ASSERT_TRUE(holder.LockIndex(dir.File("KWC1.IDX")).ok());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(waiter.TryLockIndex(dir.File("KWC1.IDX")), RecordLocks::LockOutcome::Failed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));
    }
    StopSignals fresh;
    EXPECT_EQ(StopSignal(), 0);
}

class CountingNotice final : public LockWaitNotice {
  public:
    void Waiting() override { ++waiting; }
    void WaitOver() override { ++over; }
    int waiting = 0, over = 0;
};

// The index kit asks for its lock again and again; once the wait has lasted
// the notice time the notice is told, and told again when the lock comes.
TEST(LockWaitNoticeTest, ALongWaitIsToldAndItsEndToo) {
    struct Case {
        milliseconds heldFor;
        int told;
    };
    for (const Case& c : {Case{milliseconds(20), 0}, Case{milliseconds(400), 1}}) {
        SCOPED_TRACE(c.heldFor.count());
        TempDir dir;
        const std::string index = dir.File("KWC1.IDX");
        dir.Write("KWC1.IDX", "");  // the lock lies on the node file
        RecordLocks holder;
        ASSERT_TRUE(holder.LockIndex(index).ok());
        CountingNotice notice;
        RecordLocks waiter(milliseconds(30), milliseconds(150));
        waiter.SetWaitNotice(&notice);
        std::thread release([&] {
            std::this_thread::sleep_for(c.heldFor);
            holder.UnlockIndex(index);
        });
        RecordLocks::LockOutcome outcome;
        while ((outcome = waiter.TryLockIndex(index)) == RecordLocks::LockOutcome::Refused) {
        }
        release.join();
        EXPECT_EQ(outcome, RecordLocks::LockOutcome::Granted);
        EXPECT_EQ(notice.waiting, c.told);
        EXPECT_EQ(notice.over, c.told);
    }
}

TEST(WorkFileTest, GoesWhicheverWayTheRunEnds) {
    TempDir dir;
    DosFileSystem fs({}, dir.Path());
    const std::string name = "TSC1.1";
    {
        WorkFile work(fs, name);
        dir.Write("TSC1.1", "12");
    }
    EXPECT_FALSE(dir.Exists("TSC1.1"));
    try {
        WorkFile work(fs, name);
        dir.Write("TSC1.1", "12");
        throw ProgramEnd{kExitFileError, "Write Error: Printer", {}};
    } catch (const ProgramEnd&) {
    }
    EXPECT_FALSE(dir.Exists("TSC1.1"));
    std::string later;  // named only once the run has sorted
    {
        WorkFile work(fs, later);
        later = "TSAC1.1";
        dir.Write("TSAC1.1", "12");
    }
    EXPECT_FALSE(dir.Exists("TSAC1.1"));
}

}  // namespace
}  // namespace kw::platform
