/*
 * Runs CustomerFile against real files in a temporary directory and checks the bytes that reach
 * the disk. The fixture fills entry 1 of the file table, creates an empty index and an empty data
 * file, and leaves both closed, so each test has to call OpenCustomerFile before it reads or
 * writes. Records then pass through state_.Customer: ReadCustomer fills it and WriteCustomer
 * stores it at the given record number. DataFile reads the result back through a handle of its
 * own. The last tests cover a held lock, a read beyond the end and a write that fails.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "data/CustomerFile.h"
#include "indexkit/IndexKit.h"
#include "platform/BlockFile.h"
#include "platform/ProgramEnd.h"
#include "screen/ScreenFixture.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace kw::data {
namespace {

using namespace std::string_literals;
using platform::BlockFile;

// A customer file on drive F with an empty two-key index, opened by the
// real index kit through the keyed index access module.
class CustomerFileTest : public ::testing::Test {
  protected:
    CustomerFileTest()
        : fs_({{'F', dir_.Path()}}, dir_.Path()),
          files_(fs_),
          locks_(std::chrono::milliseconds(50)),
          net_(std::nullopt, fs_, files_, locks_, screen_.s.video),
          kit_(fs_, locks_),
          port_(kit_),
          index_(vars_, port_, screen_.s, net_, files_),
          customers_(state_, table_, paths_, index_, files_, net_, screen_.s) {
        table_.Set(1, 1, "F");
        table_.Set(2, 1, "F");
        table_.Set(4, 1, "248");
        table_.Set(5, 1, "CUST.DAT");
        table_.Set(6, 1, "2");
        // The index gets two keys of 10 characters as file 1, and is closed at once so that
        // OpenCustomerFile can open it under the same number.
        std::string create = "C\\F:CUST.IDX\\10\\2\\A\\1", close = "K\\1";
        // Starts at -1 so that a command which never sets the result fails the check.
        int result = -1, record = 0, offset = 0;
        kit_.Command(create, result, record, offset);
        EXPECT_EQ(result, 0);
        kit_.Command(close, result, record, offset);
        WriteDataFile("");
    }
    ~CustomerFileTest() override { files_.CloseAll(); }

    void WriteDataFile(const std::string& bytes) {
        auto f = BlockFile::Open(dir_.File("CUST.DAT"), BlockFile::Mode::Create);
        ASSERT_TRUE(f.ok());
        ASSERT_TRUE(f->WriteAt(0, bytes).ok());
    }
    std::string DataFile() {
        auto f = BlockFile::Open(dir_.File("CUST.DAT"), BlockFile::Mode::ReadOnly);
        std::string bytes(*f->Size(), '\0');
        f->ReadAt(0, bytes.data(), bytes.size());
        return bytes;
    }

    // The order of these members matters: each is built from ones declared above it, and
    // destruction runs in reverse, so the directory outlives everything that works on files in it.
    test::TempDir dir_;
    screen::testing::ScreenFixture screen_;
    platform::DosFileSystem fs_;
    platform::FileSet files_;
    platform::RecordLocks locks_;
    Network net_;
    indexkit::IndexKit kit_;
    IndexKitAdapter<indexkit::IndexKit> port_;
    IndexVariables vars_;
    IndexAccess index_;
    FileTable table_;
    FilePaths paths_;
    CustomerState state_;
    CustomerFile customers_;
};

TEST_F(CustomerFileTest, OpenPreparesEntryOneAndOpensIndexAndData) {
    customers_.OpenCustomerFile(DataAccess::Update);
    EXPECT_EQ(paths_.DataPath, "F:CUST.DAT");
    EXPECT_EQ(paths_.IndexPath, "F:CUST.IDX");
    // The variable still holds the last command sent, which shows that the index was opened as
    // file 1.
    EXPECT_EQ(vars_.IdxCommand, "O\\F:CUST.IDX\\1");
    EXPECT_EQ(vars_.IdxStatus, 0);
    EXPECT_EQ(kit_.Mode(), 2);
    EXPECT_TRUE(files_.IsOpen(1));
    EXPECT_EQ(state_.RecordLength, 248);
}

TEST_F(CustomerFileTest, NewRecordIsWrittenAtItsNumber) {
    customers_.OpenCustomerFile(DataAccess::Update);
    ClearCustomer(state_.Customer, "11/02/95", "3");
    customers_.WriteCustomer(2);
    std::string file = DataFile();
    // Record 2 is written into an empty file, so the file grows to two full records, with record 1
    // never written.
    ASSERT_EQ(file.size(), 2u * 248);
    std::string record = file.substr(248);
    // One status character, the code in 10 columns, then the first character of the last name.
    EXPECT_EQ(record.substr(0, 12), "OX         X");
    EXPECT_EQ(record.substr(139, 4), "11 3");
    EXPECT_EQ(record.substr(143, 11), "NWP 0 0 0 0");
    EXPECT_EQ(record.substr(181, 1), "N");
    // Amounts of zero are stored as zero bytes, not as blanks or digits; YtdSales, at offset 186,
    // is one of them.
    EXPECT_EQ(record.substr(182, 60), std::string(60, '\0'));
}

TEST_F(CustomerFileTest, RewriteKeepsReservedBytesAndOtherRecords) {
    std::string one(248, ' '), two(248, ' ');
    one.replace(0, 11, "O6175550   ");
    // The last six bytes belong to no field of the record, so a rewrite has to carry them over
    // from the file.
    one.replace(242, 6, "RSV001");
    two.replace(0, 11, "OSMITH  JOH");
    WriteDataFile(one + two);
    customers_.OpenCustomerFile(DataAccess::Update);

    customers_.ReadCustomer(1);
    EXPECT_EQ(state_.Customer.Code, "6175550");
    state_.Customer.YtdSales = base::DecimalReal::FromText("1234.56");
    state_.Customer.BillCycle = "1";
    customers_.WriteCustomer(1);

    std::string file = DataFile();
    ASSERT_EQ(file.size(), 2u * 248);
    // The digits 123456 are packed two to a byte behind one leading byte.
    EXPECT_EQ(file.substr(186, 4), "\x44\x12\x34\x56"s);
    // The one-digit cycle is right-justified in two columns.
    EXPECT_EQ(file.substr(137, 2), " 1");
    EXPECT_EQ(file.substr(242, 6), "RSV001");
    EXPECT_EQ(file.substr(248), two);

    customers_.ReadCustomer(2);
    EXPECT_EQ(state_.Customer.Code, "SMITH  JOH");
}

TEST_F(CustomerFileTest, WriteGoesAheadWhenTheLockIsHeldAndReleasesIt) {
    customers_.OpenCustomerFile(DataAccess::Update);
    ClearCustomer(state_.Customer, "11/02/95", "3");
    // Taken from the open file, so that both workstations lock under the same name.
    const std::string dataPath = files_.Path(1);
    {
        // Another workstation holds the file's lock name (record 0).
        platform::RecordLocks other(std::chrono::milliseconds(10));
        ASSERT_TRUE(other.LogRecord(dataPath, 0).ok());
        ASSERT_TRUE(other.LockRecordSet().ok());
        // The lock cannot be had here, yet the record must still be stored.
        customers_.WriteCustomer(1);
        EXPECT_EQ(DataFile().size(), 248u);
    }
    // Our write left nothing locked: another workstation gets record 0 at once.
    platform::RecordLocks later(std::chrono::milliseconds(10));
    // The other holder has gone out of scope, so only a lock left behind by WriteCustomer could
    // make this fail.
    ASSERT_TRUE(later.LogRecord(dataPath, 0).ok());
    EXPECT_TRUE(later.LockRecordSet().ok());
}

TEST_F(CustomerFileTest, ReadBeyondTheEndIsReportedAndReadsEmpty) {
    WriteDataFile(std::string(248, ' '));
    customers_.OpenCustomerFile(DataAccess::Update);
    // Puts values in the record first, so the last check shows that the failed read cleared them.
    ClearCustomer(state_.Customer, "11/02/95", "3");
    screen_.keys.Esc();
    customers_.ReadCustomer(5);
    EXPECT_TRUE(screen_.keys.events.empty());  // waited for Esc
    // The message line as it was shown while waiting.
    ASSERT_FALSE(screen_.display.presented.empty());
    std::string row;
    for (int col = 0; col < 80; ++col) {
        // Row 25 starts at cell 24 x 80, and each cell takes two bytes with the character first.
        row += static_cast<char>(screen_.display.presented.back().cells[(24 * 80 + col) * 2]);
    }
    EXPECT_NE(row.find("File Error: F:CUST.DAT"), std::string::npos) << row;
    EXPECT_EQ(state_.Customer, CustomerRecord{});
}

// A customer write that the disk refuses ends the run: the message line
// names the file and waits for Esc, the program ends with status 2, and the
// file keeps every byte it had (no record half new, half old), whether the
// record lies wholly beyond what the disk takes or the limit cuts through it.
TEST_F(CustomerFileTest, FailedWriteEndsTheRunAndLeavesTheRecordWhole) {
    std::string records;
    for (char fill : {'1', '2', '3', '4'}) {
        std::string r(248, fill);
        r.replace(0, 11, std::string("O555000") + fill + "   ");
        records += r;
    }
    struct Case {
        const char* what;
        off_t limit;
    };
    // Record 3 covers bytes 496 to 743. A limit of 496 stops it before its first byte, and a limit
    // of 596 leaves room for only its first 100.
    const Case cases[] = {{"record 3 beyond the limit", 2 * 248},
                          {"the limit inside record 3", 2 * 248 + 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDataFile(records);
        const test::LimitedRun run =
            test::RunWithFileSizeLimit(c.limit, [&](const test::Report& report) {
                customers_.OpenCustomerFile(DataAccess::Update);
                customers_.ReadCustomer(3);
                // The two changes lie on either side of the second limit, so a write cut short
                // there would leave the new name beside the old sales figure.
                state_.Customer.LastName = "CHANGED";  // bytes 12-41, below the limit
                state_.Customer.YtdSales = base::DecimalReal::FromText("99");  // bytes 187-190
                screen_.keys.Esc();
                try {
                    customers_.WriteCustomer(3);
                } catch (const platform::ProgramEnd& end) {
                    std::string row;
                    for (int col = 0; col < 80; ++col)
                        row += static_cast<char>(
                            screen_.display.presented.back().cells[(24 * 80 + col) * 2]);
                    // The three parts, split by bars, are the message of the program end, the
                    // message line as shown, and whether the Esc was taken.
                    report(end.message + "|" + row + "|" +
                           (screen_.keys.events.empty() ? "waited" : "did not wait"));
                    return end.status;
                }
                // Reached only if the write did not end the program; status 0 then fails the check
                // on the exit status.
                report("the write went through");
                return 0;
            });
        EXPECT_EQ(run.exitStatus, platform::kExitFileError) << run.report;
        EXPECT_EQ(run.report.substr(0, run.report.find('|')), "Write Error: F:CUST.DAT");
        EXPECT_NE(run.report.find("| Write Error: F:CUST.DAT ...Press <Esc>"), std::string::npos)
            << run.report;
        EXPECT_NE(run.report.find("|waited"), std::string::npos) << run.report;
        // Compares all four records, so damage to the neighbours of record 3 would show as well.
        EXPECT_EQ(DataFile(), records);
    }
}

}  // namespace
}  // namespace kw::data
