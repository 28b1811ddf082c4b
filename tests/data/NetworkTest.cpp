/*
 * Runs a Network object against a real file in a temporary directory and checks the station
 * digits, the file and record names it forms, and the locks it takes. A second lock set, made
 * where needed, plays another workstation and shows from outside whether a record is held. Locking
 * has two steps, logging a record and then locking the logged set. The write helpers put a lock
 * around a write but do not depend on getting it. Bad file names surface as a ProgramEnd
 * exception.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Network.h"
#include "platform/ProgramEnd.h"
#include "support/NullDisplay.h"
#include "support/TempDir.h"

namespace kw::data {
namespace {

using namespace std::chrono_literals;

// A workstation on drive F, a temporary directory that is also the current
// directory, with the customer file CUST.DAT open as file 3.
class NetworkTest : public ::testing::Test {
  protected:
    NetworkTest() {
        fs_ = std::make_unique<platform::DosFileSystem>(
            std::map<char, std::string>{{'F', dir_.Path()}}, dir_.Path());
        files_ = std::make_unique<platform::FileSet>(*fs_);
        net_ = std::make_unique<Network>(std::nullopt, *fs_, *files_, locks_, video_);
        EXPECT_TRUE(files_->Open(3, "F:CUST.DAT", platform::FileMode::Random, 16).ok());
    }
    // This body runs before the members go, so the files are closed while their directory still
    // exists; dir_, declared first, is destroyed last.
    ~NetworkTest() override { files_->CloseAll(); }

    // Whether another workstation can lock record n of a data file now.
    bool OtherCanLock(const std::string& dataPath, long recordNo) {
        // A lock set of its own competes with locks_ as a second station would. A lock it gets
        // ends when it is destroyed on return, so a probe that succeeds does not block the station
        // afterwards.
        platform::RecordLocks other(10ms);
        other.LogRecord(dataPath, recordNo);
        return other.LockRecordSet().ok();
    }
    std::string CustPath() const { return files_->Path(3); }

    test::TempDir dir_;
    std::unique_ptr<platform::DosFileSystem> fs_;
    std::unique_ptr<platform::FileSet> files_;
    platform::RecordLocks locks_{100ms};
    test::NullDisplay display_;
    screen::Video video_{display_};
    std::unique_ptr<Network> net_;
};

TEST_F(NetworkTest, StationNumberAsTwoDigits) {
    struct Case {
        std::optional<int> station;
        std::string digits;
    };
    // Numbers outside 0 to 99 are held at the nearer end, 105 giving 99 and -3 giving 00; a
    // missing station reads as 00.
    const std::vector<Case> cases = {
        {7, "07"}, {16, "16"}, {std::nullopt, "00"}, {0, "00"}, {99, "99"}, {105, "99"}, {-3, "00"},
    };
    for (const auto& c : cases) {
        const Network net(c.station, *fs_, *files_, locks_, video_);
        std::string s = "99";
        net.GetStationNumber(s);
        EXPECT_EQ(s, c.digits) << c.station.value_or(-999);
    }
    const Network net(7, *fs_, *files_, locks_, video_);
    std::string longer = "99xy";
    net.GetStationNumber(longer);
    EXPECT_EQ(longer, "07xy");  // only the first two characters change
}

TEST_F(NetworkTest, MakeFcbNameGivesTheFourteenCharacterForm) {
    ASSERT_EQ(fs_->CurrentDrive(), 'F');
    struct Case {
        std::string in, out;
    };
    // The form is drive, colon, name in 8, point, extension in 3: 2 + 8 + 1 + 3 = 14. Blanks
    // around the text go, letters become capitals, longer parts are cut, and a name without a
    // drive gets the current one.
    const std::vector<Case> cases = {
        {"kw1.mas", "F:KW1     .MAS"},        {"F:README", "F:README  .   "},
        {"  g:cust.dat  ", "G:CUST    .DAT"}, {"F:LONGFILENAME.DATA", "F:LONGFILE.DAT"},
        {"a:x.y", "A:X       .Y  "},          {"ab", "F:AB      .   "},
    };
    for (const auto& c : cases) {
        std::string p = c.in;
        net_->MakeFcbName(p);
        EXPECT_EQ(p, c.out) << "'" << c.in << "'";
    }
}

TEST_F(NetworkTest, MakeFcbNameEndsTheProgramOnABadName) {
    struct Case {
        std::string in, message;
    };
    // Two failures show here: no name before the point, and fewer than two characters once the
    // outer blanks are gone (ab in the test above still passes). The message quotes the text
    // untrimmed.
    const std::vector<Case> cases = {
        {"F:.DAT", "Illegal FCB Passed In >F:.DAT"},
        {".DAT", "Illegal FCB Passed In >.DAT"},
        {"", "Bad Length FCB Passed In >"},
        {"  X ", "Bad Length FCB Passed In >  X "},
    };
    for (const auto& c : cases) {
        video_.WriteText(10, 5, "left over");
        video_.PlaceCursor(12, 1);  // the message is printed where the cursor stands
        std::string p = c.in;
        try {
            net_->MakeFcbName(p);
            ADD_FAILURE() << "no end for '" << c.in << "'";
        } catch (const platform::ProgramEnd& end) {
            EXPECT_EQ(end.status, platform::kExitFatal);
            EXPECT_EQ(end.message, c.message);
            EXPECT_TRUE(end.exitProgram.empty());
        }
        EXPECT_EQ(video_.RowText(10), std::string(80, ' ')) << "screen not blanked";
        EXPECT_EQ(video_.RowText(12).substr(0, c.message.size()), c.message);
        EXPECT_EQ(p, c.in);
    }
}

TEST_F(NetworkTest, LogicalRecordNameOfAnOpenFile) {
    struct Case {
        long record;
        std::string name;
    };
    // The name is the drive letter, the file name in 8, the extension in 3 and the record number
    // as four hex digits, low byte first: 4660 is 1234 hex and becomes 3412, 32766 is 7FFE and
    // becomes FE7F.
    const std::vector<Case> cases = {
        {4660, "FCUST    DAT3412"}, {1, "FCUST    DAT0100"},     {300, "FCUST    DAT2C01"},
        {0, "FCUST    DAT0000"},    {32766, "FCUST    DATFE7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(net_->LogicalRecordName(3, c.record), c.name);

    ASSERT_TRUE(files_->Open(4, "tickets.dat", platform::FileMode::Random, 16).ok());
    EXPECT_EQ(net_->LogicalRecordName(4, 1), "FTICKETS DAT0100");  // the current drive
    EXPECT_EQ(net_->LogicalRecordName(9, 1), "");                  // not open
}

TEST_F(NetworkTest, LogLockAndClearARecord) {
    EXPECT_EQ(net_->LogRecord(3, 5), 0);
    EXPECT_TRUE(OtherCanLock(CustPath(), 5));  // logged, not yet locked
    EXPECT_EQ(net_->LockRecordSet(1), 0);
    EXPECT_FALSE(OtherCanLock(CustPath(), 5));
    EXPECT_TRUE(OtherCanLock(CustPath(), 6));
    EXPECT_EQ(net_->ClearRecord(3, 5), 0);
    EXPECT_TRUE(OtherCanLock(CustPath(), 5));
}

TEST_F(NetworkTest, RequestsOnAFileNotOpenFail) {
    EXPECT_EQ(net_->LogRecord(9, 1), 1);
    EXPECT_EQ(net_->ClearRecord(9, 1), 1);
    EXPECT_EQ(net_->UpdateFileSize(3), 0);
}

TEST_F(NetworkTest, LockRefusedWhileAnotherWorkstationHoldsTheRecord) {
    platform::RecordLocks other(10ms);
    ASSERT_TRUE(other.LogRecord(CustPath(), 0).ok());
    ASSERT_TRUE(other.LockRecordSet().ok());
    EXPECT_EQ(net_->LogRecord(3, 0), 0);
    // Logging the record succeeds even while it is held elsewhere; the conflict comes out when the
    // set is locked.
    EXPECT_EQ(net_->LockRecordSet(1), 1);
}

TEST_F(NetworkTest, ClearFileReleasesThisWorkstationsLocks) {
    net_->LogRecord(3, 2);
    net_->LogRecord(3, 9);
    ASSERT_EQ(net_->LockRecordSet(1), 0);
    ASSERT_FALSE(OtherCanLock(CustPath(), 9));
    EXPECT_EQ(net_->ClearFile("f:cust.dat"), 0);  // any case names the same file
    EXPECT_TRUE(OtherCanLock(CustPath(), 2));
    EXPECT_TRUE(OtherCanLock(CustPath(), 9));
    EXPECT_EQ(net_->LockRecordSet(1), 0);  // the names left the log set as well
    // Locking an empty set succeeds, so the 0 above alone would not prove that nothing was locked
    // again.
    EXPECT_TRUE(OtherCanLock(CustPath(), 2));
}

TEST_F(NetworkTest, ClearFileOfAnIllegalNameEndsTheProgram) {
    EXPECT_THROW(net_->ClearFile("F:.DAT"), platform::ProgramEnd);
}

TEST_F(NetworkTest, LockedWriteHoldsTheLockDuringTheWriteOnly) {
    bool heldDuringWrite = false;
    const platform::Status status = RunLockedWrite(*net_, 3, 0, [&] {
        // Probed inside the callback, because the lock is already gone when RunLockedWrite
        // returns.
        heldDuringWrite = !OtherCanLock(CustPath(), 0);
        return platform::Status::Ok();
    });
    EXPECT_TRUE(status.ok());
    EXPECT_TRUE(heldDuringWrite);
    EXPECT_TRUE(OtherCanLock(CustPath(), 0));
}

TEST_F(NetworkTest, WriteLockedRecordWritesTheRecord) {
    // The first 2 is the record to lock, the second the record to write; the two may differ, as in
    // the tests below. SECOND is filled with ten blanks to the record length of 16.
    ASSERT_TRUE(WriteLockedRecord(*net_, *files_, 3, 2, 2, "SECOND").ok());
    auto record = files_->ReadRecord(3, 2);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(*record, "SECOND          ");
    EXPECT_TRUE(OtherCanLock(CustPath(), 2));
}

TEST_F(NetworkTest, WriteGoesAheadWhenTheLockIsRefused) {
    platform::RecordLocks other(10ms);
    ASSERT_TRUE(other.LogRecord(CustPath(), 0).ok());
    ASSERT_TRUE(other.LockRecordSet().ok());
    EXPECT_TRUE(WriteLockedRecord(*net_, *files_, 3, 0, 1, "FIRST").ok());
    auto record = files_->ReadRecord(3, 1);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(record->substr(0, 5), "FIRST");
}

TEST_F(NetworkTest, FailedWriteIsReportedAndTheLockReleased) {
    // The text has 34 characters for a 16-byte record. It is refused whole: no record is added,
    // and the lock on record 0 is freed on the failing path too.
    const platform::Status status =
        WriteLockedRecord(*net_, *files_, 3, 0, 1, "A RECORD LONGER THAN SIXTEEN BYTES");
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.message().empty());
    EXPECT_TRUE(OtherCanLock(CustPath(), 0));
    EXPECT_EQ(files_->RecordCount(3), 0);
}

}  // namespace
}  // namespace kw::data
