#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/FileSet.h"
#include "platform/WriteFaults.h"
#include "support/FileSizeLimit.h"
#include <cstdio>

#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

class FileSetTest : public ::testing::Test {
  protected:
    TempDir work;
    DosFileSystem fs{{}, work.Path()};
    FileSet files{fs};
};

TEST_F(FileSetTest, RecordsLieAtTheirPlacesAndArePaddedWithBlanks) {
    ASSERT_TRUE(files.Open(1, "CUST.DAT", FileMode::Random, 8).ok());
    EXPECT_EQ(files.RecordCount(1), 0);
    ASSERT_TRUE(files.WriteRecord(1, 2, "SECOND").ok());
    ASSERT_TRUE(files.WriteRecord(1, 1, "FIRST123").ok());
    EXPECT_EQ(files.RecordCount(1), 2);
    EXPECT_EQ(work.Read("CUST.DAT"), std::string("FIRST123SECOND  "));
    auto second = files.ReadRecord(1, 2);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(*second, "SECOND  ");
    EXPECT_EQ(files.Path(1), work.File("CUST.DAT"));
    EXPECT_EQ(files.DosName(1), "CUST.DAT");
}

TEST_F(FileSetTest, RecordErrorsAreResults) {
    work.Write("SHORT.DAT", std::string("ABCDEFGHIJ"));  // one record of 8 and two bytes
    ASSERT_TRUE(files.Open(3, "short.dat", FileMode::RandomRead, 8).ok());
    EXPECT_EQ(files.RecordCount(3), 1);
    EXPECT_FALSE(files.ReadRecord(3, 3).ok());  // beyond the end
    EXPECT_FALSE(files.ReadRecord(3, 0).ok());
    auto cut = files.ReadRecord(3, 2);  // a last record cut short reads NUL bytes after its end
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(*cut, std::string("IJ\0\0\0\0\0\0", 8));
    EXPECT_FALSE(files.WriteRecord(3, 1, "X").ok());  // opened for reading only

    ASSERT_TRUE(files.Open(4, "OTHER.DAT", FileMode::Random, 4).ok());
    EXPECT_FALSE(files.WriteRecord(4, 1, "TOOLONG").ok());  // never cut
    EXPECT_EQ(work.Read("OTHER.DAT"), "");
    EXPECT_FALSE(files.ReadRecord(4, 1).ok());
    EXPECT_FALSE(files.ReadRecord(9, 1).ok());                           // not open
    EXPECT_FALSE(files.Open(4, "THIRD.DAT", FileMode::Random, 4).ok());  // number in use
    EXPECT_FALSE(files.Open(5, "MISSING.DAT", FileMode::RandomRead, 4).ok());
    EXPECT_FALSE(files.Open(5, "..\\ESCAPE.DAT", FileMode::Random, 4).ok());
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(work.Path()).parent_path() / "ESCAPE.DAT"));
}

// Several records in one read: as many as the file holds of them, the
// last one cut short filled with NUL bytes, as ReadRecord reads each.
TEST_F(FileSetTest, ARunOfRecordsIsReadAtOnce) {
    work.Write("RESULT.DAT", std::string("AABBCCD"));  // three records of 2 and one byte
    ASSERT_TRUE(files.Open(3, "RESULT.DAT", FileMode::RandomRead, 2).ok());
    const struct {
        long first, count;
        std::string bytes;
    } cases[] = {
        {1, 3, "AABBCC"},
        {2, 2, "BBCC"},
        {1, 10, std::string("AABBCCD\0", 8)},
        {4, 1, std::string("D\0", 2)},
        {5, 3, ""},  // beyond the end: no record
        {1, 0, ""},
    };
    for (const auto& c : cases) {
        auto read = files.ReadRecords(3, c.first, c.count);
        ASSERT_TRUE(read.ok()) << c.first << "+" << c.count;
        EXPECT_EQ(*read, c.bytes) << c.first << "+" << c.count;
    }
    EXPECT_FALSE(files.ReadRecords(3, 0, 1).ok());
    EXPECT_FALSE(files.ReadRecords(9, 1, 1).ok());  // not open
}

TEST_F(FileSetTest, AtMostTwentyFilesAreOpen) {
    for (int n = 1; n <= kMaxOpenFiles; ++n) {
        ASSERT_TRUE(files.Open(n, "F" + std::to_string(n) + ".DAT", FileMode::Random, 16).ok())
            << n;
    }
    Status refused = files.Open(21, "F21.DAT", FileMode::Random, 16);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(files.IsOpen(21));
    files.Close(7);
    EXPECT_FALSE(files.IsOpen(7));
    EXPECT_TRUE(files.Open(21, "F21.DAT", FileMode::Random, 16).ok());
    files.CloseAll();
    for (int n = 1; n <= 21; ++n) EXPECT_FALSE(files.IsOpen(n));
}

TEST_F(FileSetTest, SequentialFilesAreReadWholeAndWrittenInOrder) {
    EXPECT_FALSE(files.Open(1, "NOTES.TXT", FileMode::Input).ok());  // must exist
    ASSERT_TRUE(files.Open(1, "Notes.Txt", FileMode::Output).ok());
    ASSERT_TRUE(files.Write(1, "one\r\n").ok());
    ASSERT_TRUE(files.Write(1, "two\r\n").ok());
    EXPECT_FALSE(files.ReadAll(1).ok());
    files.Close(1);
    ASSERT_TRUE(files.Open(1, "NOTES.TXT", FileMode::Append).ok());
    ASSERT_TRUE(files.Write(1, "three\r\n").ok());
    files.Close(1);
    ASSERT_TRUE(files.Open(2, "notes.txt", FileMode::Input).ok());
    auto all = files.ReadAll(2);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(*all, "one\r\ntwo\r\nthree\r\n");
    EXPECT_FALSE(files.Write(2, "x").ok());
    files.Close(2);
    ASSERT_TRUE(files.Open(2, "NOTES.TXT", FileMode::Output).ok());  // emptied first
    files.Close(2);
    EXPECT_EQ(work.Read("Notes.Txt"), "");
    EXPECT_FALSE(
        std::filesystem::exists(work.File("NOTES.TXT")));  // the existing spelling was used
}

TEST_F(FileSetTest, NewFilesAreGroupWritable) {
    mode_t old = umask(002);
    ASSERT_TRUE(files.Open(1, "SHARED.DAT", FileMode::Random, 8).ok());
    ASSERT_TRUE(files.Open(2, "SHARED.TXT", FileMode::Output).ok());
    umask(old);
    for (const char* name : {"SHARED.DAT", "SHARED.TXT"}) {
        struct stat info {};
        ASSERT_EQ(stat(work.File(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0664u) << name;
    }
}

// A record write that the disk refuses part-way is a failure and leaves the
// file as it was: a rewritten record keeps its old bytes, a new record at the
// end leaves no piece of itself behind.
TEST_F(FileSetTest, WriteRefusedPartWayLeavesTheFileAsItWas) {
    struct Case {
        const char* what;
        long record;
        off_t limit;
    };
    const Case cases[] = {{"rewrite, the limit inside the record", 2, 8 + 3},
                          {"rewrite, the record beyond the limit", 2, 8},
                          {"new last record, the limit inside it", 3, 16 + 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        work.Write("CUST.DAT", "FIRST123SECOND  ");
        const test::LimitedRun run =
            test::RunWithFileSizeLimit(c.limit, [&](const test::Report& report) {
                if (!files.Open(1, "CUST.DAT", FileMode::Random, 8).ok()) return 10;
                const Status written = files.WriteRecord(1, c.record, "CHANGED!");
                report(written.ok() ? "written" : written.message());
                return written.ok() ? 0 : 1;
            });
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.report.rfind("Cannot write CUST.DAT: ", 0), 0u) << run.report;
        EXPECT_EQ(work.Read("CUST.DAT"), "FIRST123SECOND  ");
    }
}

// Write faults shared by the set count the record and sequential writes of
// all its files and fail the armed one, which changes nothing: a record
// written half before it fails gets its old bytes back (a new last record
// leaves nothing of itself), and the writes on either side go through.
TEST_F(FileSetTest, WriteFaultsFailTheArmedWriteOfAnyFile) {
    struct Case {
        const char* what;
        int failAt;
        bool halfWritten;
        bool written[3];  // record 2 rewritten, record 3 added, the log line
        const char* records;
        const char* log;
    };
    const Case cases[] = {
        {"none", 0, false, {true, true, true}, "FIRST123CHANGED!THIRD   ", "LOG"},
        {"the rewrite", 1, false, {false, true, true}, "FIRST123SECOND  THIRD   ", "LOG"},
        {"the rewrite, half", 1, true, {false, true, true}, "FIRST123SECOND  THIRD   ", "LOG"},
        {"the new record, half", 2, true, {true, false, true}, "FIRST123CHANGED!", "LOG"},
        {"another file's", 3, false, {true, true, false}, "FIRST123CHANGED!THIRD   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        work.Write("CUST.DAT", "FIRST123SECOND  ");
        WriteFaults faults;
        FileSet set(fs);
        set.SetFaults(&faults);
        ASSERT_TRUE(set.Open(1, "CUST.DAT", FileMode::Random, 8).ok());
        ASSERT_TRUE(set.Open(2, "RUN.LOG", FileMode::Output).ok());
        faults.FailAt(c.failAt, c.halfWritten);
        const Status results[] = {set.WriteRecord(1, 2, "CHANGED!"), set.WriteRecord(1, 3, "THIRD"),
                                  set.Write(2, "LOG")};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(results[i].ok(), c.written[i]) << i;
            if (!c.written[i])
                EXPECT_NE(results[i].message().find("(test fault)"), std::string::npos);
        }
        EXPECT_EQ(faults.Writes(), 3);
        EXPECT_EQ(work.Read("CUST.DAT"), c.records);
        EXPECT_EQ(work.Read("RUN.LOG"), c.log);
    }
}

// A data file replaced while it is open (a build renamed a new one over
// it): the record files follow to the new file, in their mode; a file that
// stayed, and a sequential one, are left as they are.
TEST(FileSetReplaced, RecordFilesFollowTheFileNowAtTheirPath) {
    TempDir work;
    DosFileSystem fs({}, work.Path());
    FileSet files(fs);
    work.Write("OLD.MAS", "old1old2");
    work.Write("KEPT.MAS", "kept");
    work.Write("LOG.TXT", "log");
    ASSERT_TRUE(files.Open(1, "OLD.MAS", FileMode::Update, 4).ok());
    ASSERT_TRUE(files.Open(2, "KEPT.MAS", FileMode::RandomRead, 4).ok());
    ASSERT_TRUE(files.Open(3, "LOG.TXT", FileMode::Input).ok());
    work.Write("NEW.MAS", "new1new2new3");
    ASSERT_EQ(std::rename(work.File("NEW.MAS").c_str(), work.File("OLD.MAS").c_str()), 0);
    EXPECT_EQ(*files.ReadRecord(1, 1), "old1") << "nothing followed before it is asked";

    files.FollowReplacedFiles();
    EXPECT_EQ(files.RecordCount(1), 3);
    EXPECT_EQ(*files.ReadRecord(1, 3), "new3");
    ASSERT_TRUE(files.WriteRecord(1, 2, "NEW2").ok()) << "still open for writing";
    EXPECT_EQ(work.Read("OLD.MAS"), "new1NEW2new3");
    EXPECT_EQ(*files.ReadRecord(2, 1), "kept");
    EXPECT_EQ(*files.ReadAll(3), "log");
}

}  // namespace
}  // namespace kw::platform
