/*
 * Checks the layer between the programs and the index kit. IndexAccess forms a command string,
 * sends it through an adapter and leaves the status, record and key offset in the shared
 * IndexVariables, which walks and prefix searches read and change as well. Many tests run on
 * FakeKit, which logs commands and replies from a queue that must be filled before the call;
 * others use the real kit on files in a temporary folder. Reported errors wait for Esc, so a test
 * queues that key first and then checks that it was used up.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/IndexAccess.h"
#include "data/IndexWalk.h"
#include "indexkit/IndexKit.h"
#include "indexkit/IndexKitResult.h"
#include "platform/ProgramEnd.h"
#include "screen/ScreenFixture.h"
#include "support/TempDir.h"

namespace kw::data {
namespace {

using namespace std::string_literals;

// A kit that records the commands it is sent and answers from a script.
// With entries loaded it also answers "F" and "A" like an index of one key
// number: entries in key order, then record order.
class FakeKit {
  public:
    // One scripted reply; left at its defaults it means success with record 0 and offset 0.
    struct Answer {
        int result = 0;
        int record = 0;
        int offset = 0;
    };

    // Logs the command, then replies through the reference arguments. A queued answer goes out
    // first, whatever the command is; the loaded entries are consulted when the queue is empty.
    // Other commands then succeed with zeros.
    void Command(std::string& command, int& result, int& recordNo, int& keyOffset) {
        commands.push_back(command);
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            result = a.result;
            recordNo = a.record;
            keyOffset = a.offset;
            return;
        }
        result = recordNo = keyOffset = 0;
        std::vector<std::string> f = Fields(command);
        if (f[0] == "F" && f.size() == 3) {
            Found(entries.begin(), result, recordNo, keyOffset);
        } else if (f[0] == "A" && f.size() == 5) {
            // The step carries the record in f[2] and the key in f[4]. upper_bound on the pair
            // passes just that entry, so a second record under the same key is still reached.
            Found(entries.upper_bound({f[4], std::stoi(f[2])}), result, recordNo, keyOffset);
        }
    }
    // A reference to the live buffer: its bytes change when a later command finds another key.
    const std::array<std::uint8_t, 1024>& KeyBuffer() const { return buffer; }
    int KeyLength(int /*fileNo*/) const { return keyLength; }

    // Places key bytes in the buffer at offset.
    void PutKey(int offset, const std::string& bytes) {
        // Nothing checks the range, so offset plus length must stay within 1024. Bytes around the
        // key keep their old values.
        std::copy(bytes.begin(), bytes.end(), buffer.begin() + offset);
    }

    std::vector<std::string> commands;
    std::deque<Answer> answers;
    // The pair sorts by key and then by record, which is the order a walk must follow.
    std::set<std::pair<std::string, int>> entries;  // (key, record)
    std::array<std::uint8_t, 1024> buffer{};
    int keyLength = 10;

  private:
    // Splits at backslashes. The result starts with one empty field, so f[0] exists even for an
    // empty command.
    static std::vector<std::string> Fields(const std::string& text) {
        std::vector<std::string> out(1);
        for (char c : text) {
            if (c == '\\') {
                out.emplace_back();
            } else {
                out.back() += c;
            }
        }
        return out;
    }
    void Found(std::set<std::pair<std::string, int>>::iterator it, int& result, int& recordNo,
               int& keyOffset) {
        // At the end the code is 12, and record and offset stay at the zeros Command has set.
        if (it == entries.end()) {
            result = 12;
            return;
        }
        // Without this, BAKER found after SMYTHE would read as BAKERE.
        buffer.fill(0);
        PutKey(16, it->first);  // the key, zero-padded in the node
        recordNo = it->second;
        keyOffset = 16;
    }
};

// Puts an IndexAccess on the fake kit, with drives F and G both mapped to one temporary folder.
// The members are built in the order they are declared, and later ones are given earlier ones: fs_
// needs the path of dir_, and index_ takes vars_, port_, net_ and files_. Keep that order when
// adding a member.
class IndexAccessTest : public ::testing::Test {
  protected:
    IndexAccessTest()
        : fs_({{'F', dir_.Path()}, {'G', dir_.Path()}}, dir_.Path()),
          files_(fs_),
          net_(std::nullopt, fs_, files_, locks_, screen_.s.video),
          port_(kit_),
          index_(vars_, port_, screen_.s, net_, files_) {}
    std::string KeyBar() const { return screen_.s.video.RowText(22); }
    bool KeyBarShows(const std::string& text) const {
        return KeyBar().find(text) != std::string::npos;
    }

    test::TempDir dir_;
    screen::testing::ScreenFixture screen_;
    platform::DosFileSystem fs_;
    platform::FileSet files_;
    platform::RecordLocks locks_;
    Network net_;
    FakeKit kit_;
    IndexKitAdapter<FakeKit> port_;
    IndexVariables vars_;
    IndexAccess index_;
};

TEST_F(IndexAccessTest, CommandBuildersFormTheirStrings) {
    struct Case {
        const char* what;
        // Goes into IdxKeyNo before the call, as record goes into IdxRecord: the key and step
        // commands take these from the shared variables, not from arguments.
        std::string keyNo;
        int record;
        std::function<void(IndexAccess&)> call;
        std::string sent;
        std::string keyNoAfter;
    } cases[] = {
        {"key command with no key number", "", 0,
         [](IndexAccess& i) { i.IndexKeyCommand("g", 1, "SMITH"); }, "G\\1\\1\\SMITH", "1"},
        {"key command on key 2", "2", 0, [](IndexAccess& i) { i.IndexKeyCommand("S", 1, "KEY"); },
         "S\\2\\1\\KEY", "2"},
        {"insert", "2", 0, [](IndexAccess& i) { i.IndexKeyCommand("i", 3, "K1\\K2"); },
         "I\\3\\K1\\K2", "2"},
        {"B form", "", 0, [](IndexAccess& i) { i.IndexKeyCommand("B", 4, "K"); }, "B\\4\\K", ""},
        {"delete", "1", 17, [](IndexAccess& i) { i.IndexKeyCommand("d", 2, "KEY"); },
         "D\\17\\Y\\2\\KEY", "1"},
        {"file command", "", 0, [](IndexAccess& i) { i.IndexFileCommand("k", 1); }, "K\\1", ""},
        {"step from record 0 sends 1", "1", 0,
         [](IndexAccess& i) { i.IndexStepCommand("a", 1, "KEY"); }, "A\\1\\1\\1\\KEY", "1"},
        {"step from record 300 on key 2", "2", 300,
         [](IndexAccess& i) { i.IndexStepCommand("A", 2, "KEY"); }, "A\\2\\300\\2\\KEY", "2"},
        {"step with no key number", "", 5,
         [](IndexAccess& i) { i.IndexStepCommand("A", 2, "KEY"); }, "A\\1\\5\\2\\KEY", "1"},
        {"path command sets the key number", "1", 0,
         [](IndexAccess& i) { i.IndexPathCommand("f", "2", "1"); }, "F\\2\\1", "2"},
    };
    for (const Case& k : cases) {
        // With no answer queued the fake kit replies 0 or, having no entries, 12; neither stops
        // for a key.
        kit_.commands.clear();
        vars_.IdxKeyNo = k.keyNo;
        vars_.IdxRecord = k.record;
        k.call(index_);
        ASSERT_EQ(kit_.commands.size(), 1u) << k.what;
        EXPECT_EQ(kit_.commands[0], k.sent) << k.what;
        EXPECT_EQ(vars_.IdxCommand, k.sent) << k.what;
        EXPECT_EQ(vars_.IdxKeyNo, k.keyNoAfter) << k.what;
    }
}

// Codes 0, 12, 14 and 16 are ordinary outcomes and pass silently. The others shown here put the
// command letter, the code and a text on the key bar, wait for Esc and let the call return. Codes
// 2 and 21 have no text of their own and show just "Index".
TEST_F(IndexAccessTest, ResultCodesAreReportedByTheTable) {
    struct Case {
        int code;
        std::string shown;  // empty: no message and no wait
    } cases[] = {
        {0, ""},
        {14, ""},
        {12, ""},
        {16, ""},
        {2, " * Command:G     2:Index  * "},
        {21, " * Command:G     21:Index  * "},
        {9, " * Command:G     9:Index Key Space Full * "},
        {22, " * Command:G     22:Index File Not Created on Open * "},
        {27, " * Command:G     27:Index Read Error - End of File * "},
        {30, " * Command:G     30:Index Code Bad* "},
        // The codes this system's kit adds say what happened and what to do.
        {17, " * Command:G     17:Index Damaged - Run kwidx check * "},
        {145, " * Command:G     145:Index Lock Failed - Check the .kwlock Folder * "},
    };
    for (const Case& k : cases) {
        // Cleared so that the message of the case before cannot pass for this one.
        screen_.s.video.ClearRow(22);
        screen_.keys.events.clear();
        // Queued for the silent codes too: finding it unused afterwards proves that nothing
        // waited.
        screen_.keys.Esc();
        kit_.answers.push_back({k.code, 0, 0});
        index_.IndexKeyCommand("G", 1, "SM");
        EXPECT_EQ(vars_.IdxStatus, k.code);
        if (k.shown.empty()) {
            EXPECT_EQ(KeyBar(), std::string(80, ' ')) << k.code;
            EXPECT_EQ(screen_.keys.events.size(), 1u) << "no wait for code " << k.code;
        } else {
            EXPECT_TRUE(KeyBarShows(k.shown)) << k.code << ": [" << KeyBar() << "]";
            EXPECT_TRUE(screen_.keys.events.empty()) << "Esc awaited for code " << k.code;
        }
    }
}

// The path in an O command is remembered under its file number, here 2, so that code 17 can name
// the index. A K command for that file forgets it.
TEST_F(IndexAccessTest, DamagedIndexIsNamedAsItWasOpened) {
    vars_.IdxCommand = "O\\G:KWR1.IDX\\2";
    index_.CallIndexKit();
    EXPECT_EQ(index_.IndexName(2), "G:KWR1.IDX");
    screen_.keys.Esc();
    kit_.answers.push_back({17, 0, 0});
    vars_.IdxKeyNo = "2";
    index_.IndexKeyCommand("G", 2, "15551234");
    EXPECT_TRUE(KeyBarShows(" * Command:G     17:Index Damaged: G:KWR1.IDX - Run kwidx check * "))
        << KeyBar();
    index_.IndexFileCommand("K", 2);
    EXPECT_EQ(index_.IndexName(2), "");
}

// With these codes the call does not return. Once Esc is read, ProgramEnd is thrown with the fatal
// status and the message that was shown.
TEST_F(IndexAccessTest, DirectoryAndDiskFullEndTheProgramAfterEsc) {
    for (int code : {23, 24}) {
        screen_.keys.events.clear();
        screen_.keys.Esc();
        kit_.answers.push_back({code, 0, 0});
        try {
            index_.IndexFileCommand("K", 1);
            ADD_FAILURE() << code << " did not end the program";
        } catch (const platform::ProgramEnd& end) {
            EXPECT_EQ(end.status, platform::kExitFatal);
            EXPECT_EQ(end.message, " * Command:K     " + std::to_string(code) + ":Index " +
                                       IndexResultText(code) + " * ");
        }
        EXPECT_TRUE(screen_.keys.events.empty());
    }
}

TEST_F(IndexAccessTest, RecordNumbersAbove32766EndTheProgram) {
    // An insert beyond the limit (refused by the kit, or handed out by a kit
    // without a limit) is the overflow; an entry of any other command that
    // holds such a number is a damaged index.
    const std::string overflow = " * Index Overflow - Record 32766 Exceeded * ";
    // Names no index, since none was opened in this test.
    const std::string damaged = " * Command:F     17:Index Damaged - Run kwidx check * ";
    struct Case {
        const char* letter;
        int result, raw;
        int status;  // -1: goes on
        std::string message;
    } cases[] = {
        {"F", 0, 1, -1, ""},
        {"F", 0, 32766, -1, ""},
        {"F", 0, 32767, platform::kExitFileError, damaged},
        {"F", 0, -1, platform::kExitFileError, damaged},
        {"F", 0, -32768, platform::kExitFileError, damaged},
        {"I", 0, 32766, -1, ""},
        {"I", 0, 32767, platform::kExitFatal, overflow},
        {"I", indexkit::IdxResult::kRecordLimit, 32767, platform::kExitFatal, overflow},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.letter) + " " + std::to_string(k.raw));
        screen_.keys.events.clear();
        screen_.keys.Esc();
        kit_.answers.push_back({k.result, k.raw, 40});
        int status = -1;
        try {
            if (std::string(k.letter) == "I") {
                index_.IndexKeyCommand("I", 1, "K");
            } else {
                index_.IndexPathCommand("F", "1", "1");
            }
        } catch (const platform::ProgramEnd& end) {
            status = end.status;
            EXPECT_EQ(end.message, k.message);
            EXPECT_TRUE(KeyBarShows(k.message)) << KeyBar();
            EXPECT_TRUE(screen_.keys.events.empty());
        }
        EXPECT_EQ(status, k.status);
        // A number within the limit is passed on unchanged, together with the scripted offset.
        if (k.status < 0) {
            EXPECT_EQ(vars_.IdxRecord, k.raw);
            EXPECT_EQ(vars_.IdxKeyOffset, 40u);
        }
    }
}

// Values of an earlier call must not survive: after code 12 the old record 99 is gone, so it
// cannot be taken for a hit. The offset is a 16-bit number read as unsigned, so -2 becomes 65536 -
// 2 = 65534.
TEST_F(IndexAccessTest, CallResetsAndReadsTheOffsetAsUnsigned) {
    vars_.IdxRecord = 99;
    vars_.IdxKeyOffset = 7;
    kit_.answers.push_back({12, 0, 0});
    index_.IndexStepCommand("A", 1, "K");
    EXPECT_EQ(vars_.IdxStatus, 12);
    EXPECT_EQ(vars_.IdxRecord, 0);
    EXPECT_EQ(vars_.IdxKeyOffset, 0u);

    kit_.answers.push_back({0, 3, -2});
    index_.IndexFileCommand("O", 1);
    EXPECT_EQ(vars_.IdxKeyOffset, 65534u);
}

// GetFoundKey copies the given number of bytes of the found key into IdxKey, counting start from 1
// and leaving out zero bytes. Four bytes from 3 are I, T, H and a zero, so the result is "ITH".
TEST_F(IndexAccessTest, GetFoundKeySkipsZeroBytesAndStepsStartBack) {
    kit_.PutKey(200, "SMITH\0JO\0\0\0"s);
    struct Case {
        int start;
        int length;
        std::string key;
    } cases[] = {
        {1, 22, "SMITHJO"},  // zero bytes inside and after are skipped
        {1, 3, "SMI"},      {3, 4, "ITH"}, {7, 2, "JO"}, {1, 0, ""},
    };
    for (const Case& k : cases) {
        kit_.answers.push_back({0, 1, 200});
        // A command must run first, because it sets the offset, here 200, at which GetFoundKey
        // reads.
        index_.IndexFileCommand("F", 1);
        // A copy, because GetFoundKey lowers its argument by one; a caller that needs the start
        // again must keep its own.
        int start = k.start;
        index_.GetFoundKey(start, k.length);
        EXPECT_EQ(vars_.IdxKey, k.key) << k.start << "," << k.length;
        EXPECT_EQ(start, k.start - 1);
    }
    // A key at the very end of the buffer does not read past it.
    kit_.PutKey(1020, "WXYZ");
    kit_.answers.push_back({0, 1, 1020});
    index_.IndexFileCommand("F", 1);
    int start = 1;
    // Asks for 22 bytes where four remain before the end of the buffer at 1024.
    index_.GetFoundKey(start, 22);
    EXPECT_EQ(vars_.IdxKey, "WXYZ");
}

// Code 0 is not yet a hit, as the kit may answer with another key. FindKeyPrefix therefore
// compares the found key as well: with BOSTON in the buffer "BOS" matches and "BOX" does not,
// though both searches succeeded.
TEST_F(IndexAccessTest, PrefixSearchComparesTheFoundKey) {
    struct Case {
        const char* what;
        FakeKit::Answer answer;
        std::string prefix;
        bool found;
    } cases[] = {
        {"key begins with it", {0, 4, 300}, "BOS", true},
        {"next key differs", {0, 4, 300}, "BOX", false},
        {"whole key", {0, 4, 300}, "BOSTON", true},
        {"nothing found", {13, 0, 0}, "BOS", false},
    };
    kit_.PutKey(300, "BOSTON\0\0"s);
    for (const Case& k : cases) {
        kit_.commands.clear();
        kit_.answers.push_back(k.answer);
        vars_.IdxKeyNo = "2";
        EXPECT_EQ(FindKeyPrefix(index_, 1, k.prefix), k.found) << k.what;
        EXPECT_EQ(kit_.commands, (std::vector<std::string>{"G\\2\\1\\" + k.prefix})) << k.what;
    }
}

// The walk must keep its own place, because the callback changes the shared key number, status and
// record. The next step still goes out with key number 2 and the key and record of the entry just
// visited.
TEST_F(IndexAccessTest, WalkVisitsEveryKeyInOrderEvenWhenTheWorkUsesTheIndex) {
    // BAKER stands under two records, so a step that went by the key alone would miss one of them
    // or repeat it.
    kit_.entries = {{"ADAMS", 3}, {"BAKER", 1}, {"BAKER", 5}, {"SMITH", 2}};
    std::vector<std::pair<int, std::string>> seen;
    const WalkEnd end = WalkIndex(index_, 1, "2", [&](const IndexPosition& at) {
        seen.emplace_back(at.record, at.key);
        // Work that uses the index with another key number and record.
        kit_.answers.push_back({13, 0, 0});
        vars_.IdxKeyNo = "1";
        // Takes the scripted 13. The queue is then empty again, so the walk's next step is
        // answered from the entries.
        index_.IndexKeyCommand("S", 2, "X");
        return true;
    });
    EXPECT_FALSE(end.CutShort());
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{
                        {3, "ADAMS"}, {1, "BAKER"}, {5, "BAKER"}, {2, "SMITH"}}));
    EXPECT_EQ(kit_.commands.front(), "F\\2\\1");
    // The callback's S command is at index 1, so the first step is the third command sent.
    EXPECT_EQ(kit_.commands[2], "A\\2\\3\\1\\ADAMS");
    // Code 12 is the normal end of a walk, which is why CutShort is false.
    EXPECT_EQ(vars_.IdxStatus, 12);
}

// A kit stand-in that gives the same entry on every step, or one before it:
// the walk reports a damaged index instead of going round for ever.
TEST_F(IndexAccessTest, StepThatDoesNotMoveForwardIsDamage) {
    struct Case {
        const char* what;
        FakeKit::Answer step;
        std::string stepKey;
    } cases[] = {
        {"the same entry", {0, 3, 16}, "BAKER"},
        {"the same key, an earlier record", {0, 2, 16}, "BAKER"},
        {"an earlier key", {0, 9, 16}, "ADAMS"},
    };
    // Order is decided by key and then by record. ADAMS with record 9 lies before BAKER with
    // record 3 in spite of the higher record; for BAKER with record 2 the keys are equal and the
    // record decides.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vars_.IdxCommand = "O\\F:CUST.IDX\\1";
        index_.CallIndexKit();
        kit_.buffer.fill(0);
        kit_.PutKey(16, "BAKER");
        // The first answer is for the F command that starts the walk, the second for the step
        // after it.
        kit_.answers = {{0, 3, 16}, c.step};
        screen_.keys.events.clear();
        screen_.keys.Esc();
        int visits = 0;
        const WalkEnd end = WalkIndex(index_, 1, "1", [&](const IndexPosition&) {
            // What the step will find (the position is taken already).
            kit_.buffer.fill(0);
            kit_.PutKey(16, c.stepKey);
            ++visits;
            // Ends a walk that goes round after ten visits, so that it fails the test instead of
            // hanging it.
            return visits < 10;
        });
        // The step's answer is refused before the callback sees it, so BAKER with record 3 is the
        // single visit.
        EXPECT_EQ(visits, 1);
        EXPECT_TRUE(end.CutShort());
        EXPECT_EQ(end.status, 17);
        EXPECT_EQ(end.indexName, "F:CUST.IDX");
        EXPECT_TRUE(KeyBarShows(" * Command:A     17:Index Damaged: F:CUST.IDX - Run kwidx check * "))
            << KeyBar();
        EXPECT_TRUE(screen_.keys.events.empty());  // the message waited for Esc
    }
}

// Every walk steps from the whole key and record of its entry: the bytes after
// the part a caller compares, a zero byte inside the key.
TEST_F(IndexAccessTest, StepSendsTheWholeKeyOfTheEntry) {
    // The key may be 22 bytes long, but 18 are placed. The zero byte inside must be sent, or the
    // step would start from a different key, while the four filler zeros at the end are left off.
    kit_.keyLength = 22;
    kit_.buffer.fill(0);
    kit_.PutKey(40, std::string("1SMITH     1001\0X\x01", 18));
    kit_.answers = {{0, 7, 40}, {12, 0, 0}};
    WalkIndex(index_, 2, "2", [](const IndexPosition&) { return true; });
    ASSERT_EQ(kit_.commands.size(), 2u);
    // The length is given because the literal holds a zero byte: 8 characters of command and 18 of
    // key make 26.
    EXPECT_EQ(kit_.commands[1], std::string("A\\2\\7\\2\\1SMITH     1001\0X\x01", 26));
}

// The data file of an indexed file is opened as the program uses it: read
// and write for update, read-only for a program that only reads (a read-only
// file serves it). It is never created.
TEST_F(IndexAccessTest, OpenIndexedFileOpensTheDataFileAsAskedAndCreatesNothing) {
    FilePaths paths;
    // Four bytes a record make ABCD and EFGH of the file's content, so writing record 3 brings the
    // count to 3.
    paths.RecordLength = 4;
    paths.DataPath = "F:S.DAT";
    paths.IndexPath = "G:S.IDX";
    paths.IndexSpec = "1";
    const std::filesystem::path dataFile = dir_.Path() + "/S.DAT";
    {
        std::ofstream(dataFile) << "ABCDEFGH";
    }
    index_.OpenIndexedFile(1, paths, DataAccess::Update);
    // The list is compared whole: a Y command precedes the O, and no command that creates an index
    // is sent.
    EXPECT_EQ(kit_.commands, (std::vector<std::string>{"Y\\2", "O\\G:S.IDX\\1"}));
    ASSERT_TRUE(files_.IsOpen(1));
    EXPECT_TRUE(files_.WriteRecord(1, 3, "X").ok());
    EXPECT_EQ(files_.RecordCount(1), 3);
    // Frees file number 1 for the second opening below.
    files_.Close(1);

    // Takes the write permission away, so that the read-only opening is tested on a file that
    // cannot be written.
    std::filesystem::permissions(dataFile, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    index_.OpenIndexedFile(1, paths, DataAccess::Read);
    ASSERT_TRUE(files_.IsOpen(1));
    auto record = files_.ReadRecord(1, 2);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(*record, "EFGH");
    EXPECT_FALSE(files_.WriteRecord(1, 1, "Y").ok());  // a reader never writes
}

TEST_F(IndexAccessTest, DataFileThatCannotBeOpenedEndsTheRunAndIsNotCreated) {
    struct Case {
        const char* dataPath;
        DataAccess access;
    };
    const Case cases[] = {
        {"F:MISSING.DAT", DataAccess::Read},
        {"F:MISSING.DAT", DataAccess::Update},
        {"F:NODIR\\S.DAT", DataAccess::Read},  // a folder that does not exist
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataPath);
        FilePaths paths;
        paths.RecordLength = 248;
        paths.DataPath = c.dataPath;
        paths.IndexPath = "F:S.IDX";
        // One Esc is enough: the fake kit opens the index without complaint, so the data file's
        // error is the sole message.
        screen_.keys.Esc();
        try {
            index_.OpenIndexedFile(1, paths, c.access);
            ADD_FAILURE() << "the run went on";
        } catch (const platform::ProgramEnd& end) {
            EXPECT_EQ(end.status, platform::kExitFileError);
            EXPECT_EQ(end.message, "File Error: " + paths.DataPath);
        }
        EXPECT_TRUE(screen_.keys.events.empty());  // the error waited for Esc
        EXPECT_FALSE(files_.IsOpen(1));
        // Two cases share the name MISSING.DAT, so a file made by either would show here.
        EXPECT_FALSE(fs_.Exists(c.dataPath));
    }
}

// An index the kit cannot open ends the run before its data file is opened:
// the kit's code on the key bar, then the file error naming the index, each
// waiting for Esc; status 2, and no file made or changed.
TEST_F(IndexAccessTest, IndexThatDoesNotOpenEndsTheRunAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(const test::TempDir&)> spoil;
        const char* keyBar;
    };
    // An index is a pair of files, nodes in .IDX and header in .MAP. Either one missing gives 22,
    // a header cut short gives 27, and one with foreign content gives 17, the one message here
    // that names the index.
    const Case cases[] = {
        {"node file missing", [](const test::TempDir& d) { d.Remove("S.IDX"); },
         " * Command:O     22:Index File Not Created on Open * "},
        {"header file missing", [](const test::TempDir& d) { d.Remove("S.MAP"); },
         " * Command:O     22:Index File Not Created on Open * "},
        {"both files missing",
         [](const test::TempDir& d) {
             d.Remove("S.IDX");
             d.Remove("S.MAP");
         },
         " * Command:O     22:Index File Not Created on Open * "},
        {"header file cut to 10 bytes",
         [](const test::TempDir& d) { d.Write("S.MAP", d.Read("S.MAP").substr(0, 10)); },
         " * Command:O     27:Index Read Error - End of File * "},
        {"header file that is not an index header",
         [](const test::TempDir& d) { d.Write("S.MAP", std::string(128, 'x')); },
         " * Command:O     17:Index Damaged: F:S.IDX - Run kwidx check * "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new kit for each case, so that nothing it holds about an earlier index carries over.
        indexkit::IndexKit kit(fs_, locks_);
        IndexKitAdapter<indexkit::IndexKit> port(kit);
        IndexAccess index(vars_, port, screen_.s, net_, files_);
        vars_.IdxCommand = "C\\F:S.IDX\\10\\1\\A\\1";
        index.CallIndexKit();
        index.IndexKeyCommand("I", 1, "SMITH");
        // Closed before it is spoiled, so the damage meets a finished index that the kit no longer
        // has open.
        index.IndexFileCommand("K", 1);
        ASSERT_EQ(vars_.IdxStatus, 0);
        // The data file exists and holds one full record, so the failure can come just from the
        // index.
        dir_.Write("S.DAT", std::string(32, 'A'));
        c.spoil(dir_);
        // Collects names and contents, so that a file created, removed or altered by the failed
        // opening shows up in one comparison.
        auto filesNow = [&] {
            std::map<std::string, std::string> files;
            for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
                if (e.is_regular_file()) files[e.path().filename().string()] = dir_.Read(e.path().filename().string());
            return files;
        };
        const auto before = filesNow();

        FilePaths paths;
        paths.RecordLength = 32;
        paths.DataPath = "F:S.DAT";
        paths.IndexPath = "F:S.IDX";
        std::vector<std::string> waits;  // key bar and message line at each key wait
        screen_.keys.events.clear();
        screen_.keys.Esc().Esc();
        // Runs at each key read, while the message being waited on is still on the screen. Keeping
        // rows 22 and 25 lets the order of the two messages be checked afterwards.
        screen_.keys.onRead = [&] {
            waits.push_back(screen_.s.video.RowText(22) + "|" + screen_.s.video.RowText(25));
        };
        int status = -1;
        try {
            index.OpenIndexedFile(1, paths, DataAccess::Read);
        } catch (const platform::ProgramEnd& end) {
            status = end.status;
            EXPECT_EQ(end.message, "File Error: F:S.IDX");
        }
        // The callback refers to the local waits, so it must be taken off before that goes out of
        // scope.
        screen_.keys.onRead = nullptr;
        EXPECT_EQ(status, platform::kExitFileError);
        // Must stop the test on failure, since both elements are used below.
        ASSERT_EQ(waits.size(), 2u);
        EXPECT_NE(waits[0].find(c.keyBar), std::string::npos) << waits[0];
        EXPECT_NE(waits[1].find("File Error: F:S.IDX"), std::string::npos) << waits[1];
        EXPECT_FALSE(files_.IsOpen(1));
        EXPECT_EQ(filesNow(), before);
        dir_.Remove("S.IDX");
        dir_.Remove("S.MAP");
    }
}

// End to end with the real index kit: create, insert, walk, search.
TEST_F(IndexAccessTest, RealKitWalkAndSearches) {
    indexkit::IndexKit kit(fs_, locks_);
    IndexKitAdapter<indexkit::IndexKit> port(kit);
    IndexAccess index(vars_, port, screen_.s, net_, files_);

    vars_.IdxCommand = "C\\F:T.IDX\\10\\1\\A\\1";
    index.CallIndexKit();
    ASSERT_EQ(vars_.IdxStatus, 0);
    // Closed after creation, because OpenIndexedFile opens the index again under the same file
    // number.
    index.IndexFileCommand("K", 1);
    FilePaths paths;
    paths.RecordLength = 32;
    paths.DataPath = "F:T.DAT";
    paths.IndexPath = "F:T.IDX";
    { std::ofstream(dir_.Path() + "/T.DAT"); }
    // Needs the empty T.DAT made just above, since opening does not create the data file.
    index.OpenIndexedFile(1, paths, DataAccess::Update);
    ASSERT_EQ(vars_.IdxStatus, 0);

    std::map<std::string, int> records;
    for (std::string key : {"SMITH", "JONES", "ADAMS", "SMYTHE", "BAKER"}) {
        index.IndexKeyCommand("I", 1, key);
        ASSERT_EQ(vars_.IdxStatus, 0) << key;
        // The insert itself hands out the record number. In a new index these count up from 1, so
        // SMITH, inserted first, gets 1 and BAKER, the fifth, gets 5.
        records[key] = vars_.IdxRecord;
    }
    EXPECT_EQ(records["SMITH"], 1);
    EXPECT_EQ(records["BAKER"], 5);

    std::vector<std::pair<int, std::string>> seen;
    WalkIndex(index, 1, "1", [&](const IndexPosition& at) {
        seen.emplace_back(at.record, at.key);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{
                        {3, "ADAMS"}, {5, "BAKER"}, {2, "JONES"}, {1, "SMITH"}, {4, "SMYTHE"}}));

    // SMYTHE was the fourth insert. SX and ZZ both sort after it, the last key, so no key can
    // begin with them.
    EXPECT_TRUE(FindKeyPrefix(index, 1, "SMY"));
    EXPECT_EQ(vars_.IdxRecord, 4);
    EXPECT_FALSE(FindKeyPrefix(index, 1, "SX"));
    EXPECT_FALSE(FindKeyPrefix(index, 1, "ZZ"));
    EXPECT_EQ(KeyBar(), std::string(80, ' '));  // not-found codes are not reported

    index.IndexKeyCommand("S", 1, "JONES");
    EXPECT_EQ(vars_.IdxStatus, 0);
    EXPECT_EQ(vars_.IdxRecord, 2);
    index.IndexFileCommand("K", 1);
    EXPECT_EQ(vars_.IdxStatus, 0);
}

// At the record limit the kit refuses the number before it changes anything:
// the program ends on the overflow and the index is byte for byte as before.
TEST_F(IndexAccessTest, RefusedRecordNumberLeavesTheIndexAsItWas) {
    struct Case {
        const char* what;
        // The low byte comes first: FE 7F is 7FFE, or 32766, which makes 32767 the next number. FD
        // 7F is 32765, so the next one is 32766 and is still allowed.
        std::string highest;  // bytes 1-4 of the header
        std::string stack;    // the free-record stack after the header
        bool refused;
        int record;
    } cases[] = {
        {"the next number would be 32767", "\xFE\x7F\0\0"s, "", true, 0},
        {"the free-record stack names 32767", "\xFF\x7F\0\0"s, "\xFF\x7F\0\0"s, true, 0},
        {"the last number within the limit", "\xFD\x7F\0\0"s, "", false, 32766},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        indexkit::IndexKit kit(fs_, locks_);
        // Gives the kit the same limit that IndexAccess checks. Without it the kit would hand out
        // 32767, and the index would already be changed by the time the program ended.
        kit.SetRecordLimit(kIdxRecordLimit);
        IndexKitAdapter<indexkit::IndexKit> port(kit);
        IndexAccess index(vars_, port, screen_.s, net_, files_);
        vars_.IdxCommand = "C\\F:R.IDX\\10\\1\\A\\1";
        index.CallIndexKit();
        for (std::string key : {"SMITH", "JONES", "ADAMS"}) index.IndexKeyCommand("I", 1, key);
        index.IndexFileCommand("K", 1);
        // Writing three million keys to reach the limit is avoided by editing the closed header:
        // bytes 1 to 4 hold the highest record number, bytes 5 to 8 are 1 when a free record is
        // stacked and 0 when not, and the stack follows the 128-byte header.
        std::string map = dir_.Read("R.MAP");
        map.replace(1, 4, c.highest);
        map.replace(5, 4, c.stack.empty() ? "\0\0\0\0"s : "\x01\0\0\0"s);
        map = map.substr(0, 128) + c.stack;
        dir_.Write("R.MAP", map);
        vars_.IdxCommand = "O\\F:R.IDX\\1";
        index.CallIndexKit();
        ASSERT_EQ(vars_.IdxStatus, 0);
        // Read after the opening, so that anything the opening itself writes is not blamed on the
        // insert.
        const std::string nodesBefore = dir_.Read("R.IDX"), mapBefore = dir_.Read("R.MAP");

        screen_.keys.events.clear();
        // Needed for the overflow message; the case within the limit leaves it unread.
        screen_.keys.Esc();
        bool ended = false;
        try {
            index.IndexKeyCommand("I", 1, "BAKER");
        } catch (const platform::ProgramEnd& end) {
            ended = true;
            EXPECT_EQ(end.status, platform::kExitFatal);
            EXPECT_TRUE(KeyBarShows(" * Index Overflow - Record 32766 Exceeded * ")) << KeyBar();
        }
        EXPECT_EQ(ended, c.refused);
        if (c.refused) {
            EXPECT_EQ(dir_.Read("R.IDX"), nodesBefore);
            EXPECT_EQ(dir_.Read("R.MAP"), mapBefore);
        } else {
            EXPECT_EQ(vars_.IdxStatus, 0);
            EXPECT_EQ(vars_.IdxRecord, c.record);
        }
        // Also needed after a refused insert: the exception leaves the index open, and the next
        // case creates R.IDX again.
        index.IndexFileCommand("K", 1);
    }
}

}  // namespace
}  // namespace kw::data
