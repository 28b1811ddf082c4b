/*
 * Checks BlockFile against real files in a temporary folder: reads and writes at offsets, what
 * each open mode permits, and how armed WriteFaults make chosen writes fail. The fault tests
 * attach a WriteFaults object to an open file, arm it, run a fixed series of changes and compare
 * the bytes left on disk. The last test forks, because the fault it arms ends the whole process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/BlockFile.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

TEST(BlockFileTest, ReadsAndWritesAtOffsets) {
    TempDir dir;
    auto created = BlockFile::Open(dir.File("NODES.IDX"), BlockFile::Mode::Create);
    ASSERT_TRUE(created.ok()) << created.message();
    BlockFile file = std::move(*created);
    ASSERT_TRUE(file.WriteAt(4, "WXYZ").ok());
    // Writing at 4 first leaves bytes 0 to 3 unwritten; this write fills only 0 and 1, so bytes 2
    // and 3 must read back as zeros and the size stays 4 + 4 = 8.
    ASSERT_TRUE(file.WriteAt(0, "ab").ok());
    EXPECT_EQ(*file.Size(), 8u);
    char buffer[16] = {};
    auto got = file.ReadAt(0, buffer, sizeof buffer);  // short at the end
    ASSERT_TRUE(got.ok());
    // The explicit length 8 keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(std::string(buffer, *got), std::string("ab\0\0WXYZ", 8));
    // Reading past the end succeeds with a count of 0; it is not an error.
    EXPECT_EQ(*file.ReadAt(100, buffer, 4), 0u);
    ASSERT_TRUE(file.Truncate(2).ok());
    EXPECT_EQ(*file.Size(), 2u);

    BlockFile moved;
    moved = std::move(file);
    // Moving hands over the open file, so the source must report itself closed.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_EQ(moved.Path(), dir.File("NODES.IDX"));
    moved.Close();
    EXPECT_FALSE(moved.WriteAt(0, "x").ok());
}

TEST(BlockFileTest, ModesGuardTheFile) {
    TempDir dir;
    EXPECT_FALSE(BlockFile::Open(dir.File("MISSING"), BlockFile::Mode::ReadOnly).ok());
    EXPECT_FALSE(BlockFile::Open(dir.File("MISSING"), BlockFile::Mode::ReadWrite).ok());
    // A plain POSIX open of a folder for reading can succeed, so a refusal here has to come from
    // BlockFile.
    EXPECT_FALSE(BlockFile::Open(dir.Path(), BlockFile::Mode::ReadOnly).ok());
    EXPECT_FALSE(BlockFile::Open("", BlockFile::Mode::Create).ok());
    dir.Write("HEAD.MAP", "header");
    auto readOnly = BlockFile::Open(dir.File("HEAD.MAP"), BlockFile::Mode::ReadOnly);
    ASSERT_TRUE(readOnly.ok());
    EXPECT_FALSE(readOnly->WriteAt(0, "x").ok());
    auto emptied = BlockFile::Open(dir.File("HEAD.MAP"), BlockFile::Mode::Create);
    ASSERT_TRUE(emptied.ok());
    EXPECT_EQ(*emptied->Size(), 0u);
}

}  // namespace
}  // namespace kw::platform

namespace kw::platform {
namespace {

TEST(BlockFileTest, OpenOrCreateMakesAGroupFileAndNeverEmptiesOne) {
    TempDir dir;
    // This umask strips all group and other bits from new files, so the group bits checked below
    // appear only if BlockFile sets them despite it. The old mask is restored at once because it
    // applies to the whole process.
    mode_t old = ::umask(077);
    auto made = BlockFile::Open(dir.File("J.JNL"), BlockFile::Mode::OpenOrCreate);
    ::umask(old);
    ASSERT_TRUE(made.ok()) << made.message();
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("J.JNL").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0060, 0060u);
    ASSERT_TRUE(made->WriteAt(0, "kept").ok());
    auto again = BlockFile::Open(dir.File("J.JNL"), BlockFile::Mode::OpenOrCreate);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again->Size(), 4u);
    EXPECT_TRUE(again->Writable());
    EXPECT_FALSE(BlockFile::Open(dir.File("J.JNL"), BlockFile::Mode::ReadOnly)->Writable());
}

// Each case: what is armed, and for writes 1-4 (WriteAt "abcdef", Truncate,
// Sync, WriteAt "xy") whether each succeeds, and the file's bytes afterwards.
TEST(BlockFileTest, WriteFaultsFailTheArmedWrites) {
    // Faults count from 1 over all changing calls, Truncate and Sync included. In "first half" the
    // failed write still leaves "abc", Truncate(6) pads it with three zeros, and "xy" overwrites
    // the start, giving "xyc" and three zeros.
    struct Case {
        const char* name;
        void (*arm)(WriteFaults&);
        bool ok[4];
        std::string bytes;
    } cases[] = {
        {"none", [](WriteFaults& f) { f.Reset(); }, {true, true, true, true}, "xycdef"},
        {"first", [](WriteFaults& f) { f.FailAt(1); }, {false, true, true, true},
         std::string("xy\0\0\0\0", 6)},
        {"first half", [](WriteFaults& f) { f.FailAt(1, true); }, {false, true, true, true},
         std::string("xyc\0\0\0", 6)},
        {"truncate", [](WriteFaults& f) { f.FailAt(2); }, {true, false, true, true}, "xycdef"},
        {"sync", [](WriteFaults& f) { f.FailAt(3); }, {true, true, false, true}, "xycdef"},
        {"from the third", [](WriteFaults& f) { f.FailFrom(3); }, {true, true, false, false}, "abcdef"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto file = BlockFile::Open(dir.File("F"), BlockFile::Mode::Create);
        ASSERT_TRUE(file.ok());
        WriteFaults faults;
        file->SetFaults(&faults);
        c.arm(faults);
        EXPECT_EQ(file->WriteAt(0, "abcdef").ok(), c.ok[0]) << c.name;
        EXPECT_EQ(file->Truncate(6).ok(), c.ok[1]) << c.name;
        EXPECT_EQ(file->Sync().ok(), c.ok[2]) << c.name;
        EXPECT_EQ(file->WriteAt(0, "xy").ok(), c.ok[3]) << c.name;
        // Failed calls count too, so the total is 4 in each case.
        EXPECT_EQ(faults.Writes(), 4) << c.name;
        EXPECT_EQ(dir.Read("F"), c.bytes) << c.name;
    }
}

TEST(BlockFileTest, AStopKillsTheProcessInTheWrite) {
    TempDir dir;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto file = BlockFile::Open(dir.File("F"), BlockFile::Mode::Create);
        WriteFaults faults;
        file->SetFaults(&faults);
        // The second write puts down "ef", half of its four bytes, before the process dies, which
        // gives "abcdef".
        faults.StopAt(2, true);
        (void)file->WriteAt(0, "abcd");
        (void)file->WriteAt(4, "efgh");  // half of it, then the end
        // Reached only if the kill did not happen; the parent then sees a normal exit and fails
        // the test. _exit keeps the child from running the test program's own exit handlers.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(dir.Read("F"), "abcdef");
}

}  // namespace
}  // namespace kw::platform
