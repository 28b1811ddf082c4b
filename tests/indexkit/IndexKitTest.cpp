// Commands of the index kit and their result codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "IndexKitTestSupport.h"
#include "indexkit/IndexKitReplacedMark.h"

namespace kw::indexkit {
namespace {
using test::TempDir;
using testing::KitOnDrive;
using testing::Reply;
namespace R = IdxResult;

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, std::uint64_t at, const std::vector<std::uint8_t>& b) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Three indexes: file 1 with keys of 10 characters under two key numbers,
// file 2 with integer keys, file 3 empty.
class IndexKitCommands : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_EQ(kit.Call("Y\\" + std::to_string(GetParam())).result, 0);
        ASSERT_EQ(kit.Call("C\\F:T.IDX\\10\\2\\A\\1").result, 0);
        ASSERT_EQ(kit.Call("I\\1\\APPLE\\RED").record, 1);
        ASSERT_EQ(kit.Call("I\\1\\BANANA\\YELLOW").record, 2);
        ASSERT_EQ(kit.Call("I\\1\\APPLE\\GREEN").record, 3);
        ASSERT_EQ(kit.Call("C\\F:N.IDX\\2\\1\\I\\2").result, 0);
        ASSERT_EQ(kit.Call("I\\2\\100").record, 1);
        ASSERT_EQ(kit.Call("I\\2\\7").record, 2);
        ASSERT_EQ(kit.Call("C\\F:E.IDX\\5\\1\\A\\3").result, 0);
    }
    TempDir drive;
    KitOnDrive kit{drive};
};

struct CommandCase {
    const char* command;
    int result;
    int record;       // checked when result is 0 or 13
    const char* key;  // the found key (GetFoundKey over the key length)
    int keyLength = 10;
};

TEST_P(IndexKitCommands, ResultCodesAndFoundEntries) {
    const CommandCase cases[] = {
        // Finding and stepping; equal keys follow in record order.
        {"F\\1\\1", R::kOk, 1, "APPLE"},
        {"A\\1\\1\\1\\APPLE", R::kOk, 3, "APPLE"},
        {"A\\1\\3\\1\\APPLE", R::kOk, 2, "BANANA"},
        {"A\\1\\1\\1\\APRICOT", R::kOk, 2, "BANANA"},  // the given key need not exist
        {"F\\2\\1", R::kOk, 3, "GREEN"},
        {"S\\1\\1\\APPLE", R::kOk, 1, "APPLE"},
        {"S\\2\\1\\YELLOW", R::kOk, 2, "YELLOW"},
        {"G\\1\\1\\BAN", R::kOk, 2, "BANANA"},
        {"G\\2\\1\\R", R::kOk, 1, "RED"},
        {"G\\1\\1\\", R::kOk, 1, "APPLE"},
        {"F\\1\\2", R::kOk, 2, "\x07", 2},  // 7 sorts before 100
        {"S\\1\\2\\100", R::kOk, 1, "\x64", 2},
        {"f\\1\\1", R::kOk, 1, "APPLE"},
        // Not found: 13 with the entry that follows, 15 when none of the key number follows.
        {"S\\1\\1\\APPLES", R::kNotFoundNext, 2, "BANANA"},
        {"S\\1\\1\\APP", R::kNotFoundNext, 1, "APPLE"},
        {"G\\1\\1\\AZ", R::kNotFoundNext, 2, "BANANA"},
        {"S\\1\\1\\CHERRY", R::kNotFoundEnd, 0, ""},
        {"G\\1\\1\\C", R::kNotFoundEnd, 0, ""},
        {"S\\1\\2\\8", R::kNotFoundNext, 1, "\x64", 2},
        {"A\\1\\2\\1\\BANANA", R::kEndOfKey, 0, ""},
        {"A\\2\\2\\1\\YELLOW", R::kEndOfKey, 0, ""},
        // The empty index.
        {"F\\1\\3", R::kEmptyIndex, 0, ""},
        {"S\\1\\3\\X", R::kEmptyIndex, 0, ""},
        {"G\\1\\3\\X", R::kEmptyIndex, 0, ""},
        {"A\\1\\1\\3\\X", R::kEmptyIndex, 0, ""},
        // Errors.
        {"G\\1\\2\\1", R::kGenericInteger, 0, ""},
        {"S\\1\\2\\X1", R::kWrongIntegerKey, 0, ""},
        {"I\\2\\65536", R::kWrongIntegerKey, 0, ""},
        {"I\\1\\ONLYONE", R::kWrongKeyCount, 0, ""},
        {"I\\1\\A\\B\\C", R::kWrongKeyCount, 0, ""},
        {"D\\1\\N\\1\\APPLE", R::kWrongKeyCount, 0, ""},
        {"Q\\1", R::kBadCommand, 0, ""},
        {"F\\3\\1", R::kBadCommand, 0, ""},  // key number beyond the index's
        {"F\\x\\1", R::kBadCommand, 0, ""},
        {"S\\1\\1", R::kBadCommand, 0, ""},
        {"Y\\7", R::kBadCommand, 0, ""},
        {"C\\F:X.IDX\\10\\255\\A\\5", R::kBadCommand, 0, ""},
        {"B\\1\\K", R::kBadCommand, 0, ""},
        {"I\\1\\ELEVENCHARS\\X", R::kKeyTooLarge, 0, ""},
        {"S\\1\\1\\ELEVENCHARS", R::kKeyTooLarge, 0, ""},
        {"G\\1\\1\\ELEVENCHARS", R::kKeyTooLarge, 0, ""},
        {"A\\1\\1\\1\\ELEVENCHARS", R::kKeyTooLarge, 0, ""},
        {"F\\1\\4", R::kNotOpen, 0, ""},
        {"I\\4\\X", R::kNotOpen, 0, ""},
        {"D\\9\\Y\\1\\APPLE\\RED", R::kNotFoundOnDelete, 0, ""},
        {"D\\1\\Y\\1\\APPLE\\GREEN", R::kNotFoundOnDelete, 0, ""},
        {"O\\F:MISSING.IDX\\5", R::kFileMissing, 0, ""},
        // Nothing of the failed commands above changed the index.
        {"F\\1\\1", R::kOk, 1, "APPLE"},
        {"A\\1\\1\\1\\APPLE", R::kOk, 3, "APPLE"},
    };
    for (const CommandCase& c : cases) {
        Reply r = kit.Call(c.command);
        EXPECT_EQ(r.result, c.result) << c.command;
        if (c.result == R::kOk || c.result == R::kNotFoundNext) {
            EXPECT_EQ(r.record, c.record) << c.command;
            std::string key = kit.FoundKey(r, c.keyLength);
            EXPECT_EQ(key, c.key) << c.command;
        } else {
            EXPECT_EQ(r.record, 0) << c.command;
            EXPECT_EQ(r.offset, 0) << c.command;
        }
    }
    IndexCheckReport report = CheckIndex(drive.File("T.IDX"), drive.File("T.MAP"));
    EXPECT_TRUE(report.Sound()) << testing::Problems(report);
    EXPECT_EQ(report.entries.size(), 6u);
}

TEST_P(IndexKitCommands, KeyBufferIsTheImageOfTheFoundNode) {
    Reply r = kit.Call("S\\2\\1\\RED");
    ASSERT_EQ(r.result, 0);
    std::vector<std::uint8_t> node = FileBytes(drive.File("T.IDX"));
    ASSERT_EQ(node.size(), 1024u);
    const auto& buffer = kit.Kit().KeyBuffer();
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), node.begin()));
    // Entries of 17 bytes from byte 5: APPLE/1, APPLE/3, BANANA/2, GREEN/3, RED/1 ...
    EXPECT_EQ(r.offset, 5 + 4 * 17 + 1);
    EXPECT_EQ(buffer[static_cast<std::size_t>(r.offset - 1)], 2);  // key number
    EXPECT_EQ(kit.FoundKey(r, 10), "RED");
}

TEST_P(IndexKitCommands, DeleteAndTheFreeRecordStack) {
    // D\rec\flag\f\key1\key2: "Y" puts the record number on the stack.
    EXPECT_EQ(kit.Call("D\\2\\Y\\1\\BANANA\\YELLOW").result, 0);
    EXPECT_EQ(kit.Call("D\\1\\Y\\1\\APPLE\\RED").result, 0);
    std::vector<std::uint8_t> map = FileBytes(drive.File("T.MAP"));
    ASSERT_GE(map.size(), 136u);
    EXPECT_EQ(map[5], 2);  // two entries on the stack
    EXPECT_EQ(std::vector<std::uint8_t>(map.begin() + 128, map.begin() + 136),
              (std::vector<std::uint8_t>{2, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(kit.Call("S\\1\\1\\BANANA").result, R::kNotFoundEnd);
    Reply first = kit.Call("F\\1\\1");
    EXPECT_EQ(first.record, 3);
    // The most recently freed number is handed out first.
    EXPECT_EQ(kit.Call("I\\1\\CHERRY\\DARK").record, 1);
    EXPECT_EQ(kit.Call("I\\1\\DATE\\BROWN").record, 2);
    EXPECT_EQ(kit.Call("I\\1\\ELDER\\BLACK").record, 4);
    // "N" leaves the number off the stack.
    EXPECT_EQ(kit.Call("D\\4\\N\\1\\ELDER\\BLACK").result, 0);
    EXPECT_EQ(kit.Call("I\\1\\FIG\\PURPLE").record, 5);
    EXPECT_EQ(kit.Call("D\\4\\N\\1\\ELDER\\BLACK").result, R::kNotFoundOnDelete);
    IndexCheckReport report = CheckIndex(drive.File("T.IDX"), drive.File("T.MAP"));
    EXPECT_TRUE(report.Sound()) << testing::Problems(report);
    EXPECT_EQ(report.entries.size(), 8u);
    EXPECT_TRUE(report.freeRecords.empty());
}

TEST_P(IndexKitCommands, CloseOpenAndCreateAgain) {
    EXPECT_EQ(kit.Call("K\\1").result, 0);
    EXPECT_EQ(kit.Call("F\\1\\1").result, R::kNotOpen);
    EXPECT_EQ(kit.Call("K\\1").result, 0);           // not open: left alone
    EXPECT_EQ(kit.Call("O\\f:t.idx\\7").result, 0);  // any case of the name
    EXPECT_EQ(kit.Call("S\\1\\7\\BANANA").record, 2);
    // "O" on a bound number rebinds it.
    EXPECT_EQ(kit.Call("O\\F:N.IDX\\7").result, 0);
    EXPECT_EQ(kit.Call("F\\1\\7").record, 2);
    // "C" on an existing index empties it.
    EXPECT_EQ(kit.Call("C\\F:T.IDX\\10\\2\\A\\1").result, 0);
    EXPECT_EQ(kit.Call("F\\1\\1").result, R::kEmptyIndex);
    EXPECT_EQ(kit.Call("I\\1\\NEW\\ONE").record, 1);
    // A missing header file is a missing index.
    std::filesystem::remove(drive.File("N.MAP"));
    EXPECT_EQ(kit.Call("O\\F:N.IDX\\8").result, R::kFileMissing);
}

INSTANTIATE_TEST_SUITE_P(Modes, IndexKitCommands, ::testing::Values(0, 2),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

TEST(IndexKitLocks, AFailingLockRequestGives145) {
    TempDir drive;
    {
        KitOnDrive maker(drive);
        ASSERT_EQ(maker.Call("C\\F:T.IDX\\10\\1\\A\\1").result, 0);
        ASSERT_EQ(maker.Call("I\\1\\A").record, 1);
    }
    // The lock folder cannot be made (a plain file stands in its place), so
    // no journal can be kept.
    std::filesystem::remove_all(drive.File(".kwlock"));
    std::ofstream(drive.File(".kwlock")) << "x";
    const auto nodes = FileBytes(drive.File("T.IDX")), map = FileBytes(drive.File("T.MAP"));
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("O\\F:T.IDX\\1").result, 0);  // mode 0 takes no lock
    // A kit that locks every file in every command, as on a network drive.
    IndexKitOptions everyFile;
    everyFile.lockEveryFile = true;
    KitOnDrive locking(drive, std::chrono::milliseconds(2000), everyFile);
    ASSERT_EQ(locking.Call("O\\F:T.IDX\\1").result, 0);
    // The node file's name now names a folder: the lock, taken on the node
    // file, cannot be asked for (the kit keeps the file it opened).
    std::filesystem::rename(drive.File("T.IDX"), drive.File("T.KEPT"));
    std::filesystem::create_directory(drive.File("T.IDX"));
    EXPECT_EQ(kit.Call("Y\\2").result, 0);
    EXPECT_EQ(kit.Call("I\\1\\B").result, R::kLockFailed);
    // A read on the local disk asks for no lock while nobody writes: it
    // answers from the files open. Where it must lock, the request fails.
    EXPECT_EQ(kit.Call("F\\1\\1").record, 1);
    EXPECT_EQ(locking.Call("Y\\2").result, 0);
    EXPECT_EQ(locking.Call("F\\1\\1").result, R::kLockFailed);
    // Mode 0 takes no lock: it reads, but it cannot keep a journal, so it
    // changes nothing.
    EXPECT_EQ(kit.Call("Y\\0").result, 0);
    EXPECT_EQ(kit.Call("F\\1\\1").record, 1);
    EXPECT_EQ(kit.Call("I\\1\\B").result, R::kWriteError);
    std::filesystem::remove(drive.File("T.IDX"));
    std::filesystem::rename(drive.File("T.KEPT"), drive.File("T.IDX"));
    EXPECT_EQ(FileBytes(drive.File("T.IDX")), nodes);
    EXPECT_EQ(FileBytes(drive.File("T.MAP")), map);
}

TEST(IndexKitLocks, ACommandWaitsWhileAnotherHoldsTheLock) {
    TempDir drive;
    KitOnDrive first(drive, std::chrono::milliseconds(50));
    KitOnDrive second(drive, std::chrono::milliseconds(50));
    ASSERT_EQ(first.Call("C\\F:T.IDX\\10\\1\\A\\1").result, 0);
    ASSERT_EQ(second.Call("Y\\2").result, 0);
    ASSERT_EQ(second.Call("O\\F:T.IDX\\1").result, 0);
    platform::RecordLocks other;
    std::string path = drive.File("T.IDX");
    ASSERT_TRUE(other.LockIndex(path).ok());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.UnlockIndex(path);
    });
    // Refused several times over (each request waits 50 ms), then granted.
    EXPECT_EQ(second.Call("I\\1\\A").record, 1);
    release.join();
}

// A hand-made index of nodes chained eight levels deep.
TEST(IndexKitLimits, ATreeDeeperThanSevenLevelsGives9) {
    TempDir drive;
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("C\\F:D.IDX\\4\\1\\A\\1").result, 0);
    ASSERT_EQ(kit.Call("K\\1").result, 0);
    std::vector<std::uint8_t> nodes(8 * 1024, 0);
    for (int n = 1; n <= 8; ++n) {
        std::uint8_t* b = nodes.data() + (n - 1) * 1024;
        b[1] = static_cast<std::uint8_t>(n);
        if (n < 8) {
            b[3] = static_cast<std::uint8_t>(n + 1);  // no entries, one child after them
        } else {
            b[0] = 1;
            b[5] = 2;  // the closing entry
        }
    }
    WriteBytes(drive.File("D.IDX"), 0, nodes);
    WriteBytes(drive.File("D.MAP"), 16, {8, 0});
    ASSERT_EQ(kit.Call("O\\F:D.IDX\\1").result, 0);
    EXPECT_EQ(kit.Call("F\\1\\1").result, R::kKeySpaceFull);
    EXPECT_EQ(kit.Call("I\\1\\A").result, R::kKeySpaceFull);
    EXPECT_FALSE(CheckIndex(drive.File("D.IDX"), drive.File("D.MAP")).Sound());
    // Seven levels are still within the limit.
    WriteBytes(drive.File("D.MAP"), 9, {2, 0});
    ASSERT_EQ(kit.Call("O\\F:D.IDX\\1").result, 0);
    EXPECT_EQ(kit.Call("F\\1\\1").result, R::kEmptyIndex);
}

TEST(IndexKitLimits, NoRecordNumberBeyond65535) {
    TempDir drive;
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("C\\F:L.IDX\\4\\1\\A\\1").result, 0);
    ASSERT_EQ(kit.Call("K\\1").result, 0);
    WriteBytes(drive.File("L.MAP"), 1, {0xFE, 0xFF, 0, 0});
    ASSERT_EQ(kit.Call("O\\F:L.IDX\\1").result, 0);
    EXPECT_EQ(kit.Call("I\\1\\A").record, 65535);
    EXPECT_EQ(kit.Call("I\\1\\B").result, R::kKeySpaceFull);
    Reply r = kit.Call("S\\1\\1\\A");
    EXPECT_EQ(r.record, 65535);
    IndexCheckReport report = CheckIndex(drive.File("L.IDX"), drive.File("L.MAP"));
    EXPECT_TRUE(report.Sound()) << testing::Problems(report);
    EXPECT_EQ(report.entries.size(), 1u);
}

// A program with an index open in network mode while new files are put in
// its place as kwidx rebuild and the billing-center build put them (the old
// header marked under the index lock, then the new files renamed over the
// old ones): its next command works on the new files, never on the ones
// taken away. In mode 0 (alone) the kit keeps what it has open.
TEST(IndexKitReplaced, TheNextCommandOpensTheNewFiles) {
    for (int mode : {2, 0}) {
        SCOPED_TRACE(mode);
        TempDir drive;
        KitOnDrive other(drive);
        ASSERT_EQ(other.Call("C\\F:NEW.IDX\\6\\1\\A\\1").result, 0);
        ASSERT_EQ(other.Call("I\\1\\NEWKEY").record, 1);
        ASSERT_EQ(other.Call("K\\1").result, 0);

        KitOnDrive kit(drive);
        ASSERT_EQ(kit.Call("Y\\" + std::to_string(mode)).result, 0);
        ASSERT_EQ(kit.Call("C\\F:R.IDX\\6\\1\\A\\1").result, 0);
        ASSERT_EQ(kit.Call("I\\1\\OLDKEY").record, 1);
        const long before = kit.Kit().Reopens();
        ASSERT_TRUE(MarkReplaced(drive.File("R.MAP"), true));
        ASSERT_EQ(std::rename(drive.File("NEW.IDX").c_str(), drive.File("R.IDX").c_str()), 0);
        ASSERT_EQ(std::rename(drive.File("NEW.MAP").c_str(), drive.File("R.MAP").c_str()), 0);

        const int inserted = kit.Call("I\\1\\ADDED").record;
        const IndexCheckReport report = CheckIndex(drive.File("R.IDX"), drive.File("R.MAP"));
        ASSERT_TRUE(report.Sound()) << testing::Problems(report);
        std::set<std::string> keys;
        for (const IndexEntry& e : report.entries) keys.insert(e.key);
        if (mode == 2) {
            EXPECT_EQ(kit.Kit().Reopens(), before + 1);
            EXPECT_EQ(inserted, 2) << "the new index had handed out record 1";
            EXPECT_EQ(keys, (std::set<std::string>{"NEWKEY", "ADDED"}));
            EXPECT_EQ(kit.Call("S\\1\\1\\NEWKEY").result, R::kOk);
        } else {
            EXPECT_EQ(kit.Kit().Reopens(), before);
            EXPECT_EQ(keys, (std::set<std::string>{"NEWKEY"})) << "mode 0 wrote into the new files";
        }
    }
}

// A swap marked but never made (the rebuild was stopped before its renames):
// the files are still the index, every command works on them, and the next
// change writes the header with the mark cleared.
TEST(IndexKitReplaced, AMarkWithTheFilesStillInPlaceIsCleared) {
    TempDir drive;
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("Y\\2").result, 0);
    ASSERT_EQ(kit.Call("C\\F:R.IDX\\6\\1\\A\\1").result, 0);
    ASSERT_EQ(kit.Call("I\\1\\FIRST").record, 1);
    ASSERT_TRUE(MarkReplaced(drive.File("R.MAP"), true));
    ASSERT_EQ(FileBytes(drive.File("R.MAP")).at(kReplacedMarkAt), 1);
    const long before = kit.Kit().Reopens();

    EXPECT_EQ(kit.Call("S\\1\\1\\FIRST").result, R::kOk);
    EXPECT_EQ(kit.Call("I\\1\\SECOND").record, 2);
    EXPECT_EQ(kit.Kit().Reopens(), before);
    EXPECT_EQ(FileBytes(drive.File("R.MAP")).at(kReplacedMarkAt), 0);
    const IndexCheckReport report = CheckIndex(drive.File("R.IDX"), drive.File("R.MAP"));
    EXPECT_TRUE(report.Sound()) << testing::Problems(report);
    EXPECT_EQ(report.entries.size(), 2u);
}

}  // namespace
}  // namespace kw::indexkit
