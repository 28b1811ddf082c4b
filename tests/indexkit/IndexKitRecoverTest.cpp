// A command cut short leaves an unfinished journal: the check tells it, and
// `kwidx recover` puts the index back (or, when a block was changed since,
// refuses and can drop the journal on request).
#include <gtest/gtest.h>

#include "IndexKitTestSupport.h"
#include "indexkit/IndexKitRecovery.h"

namespace kw::indexkit {
namespace {
using namespace testing::names;

class IndexKitRecover : public ::testing::Test {
  protected:
    void SetUp() override {
        KitOnDrive kit(drive);
        ASSERT_EQ(kit.Call("C\\F:T.IDX\\10\\1\\A\\1").result, 0);
        // 30 keys and the closing entry fit in the root, as 59 entries of 17 bytes would. The
        // later insert therefore splits nothing and changes just two blocks, the leaf and the
        // header.
        for (int i = 0; i < 30; ++i) ASSERT_EQ(kit.Call("I\\1\\KEY" + std::to_string(i)).result, 0);
        ASSERT_EQ(kit.Call("K\\1").result, 0);
        // Copied after the close, so the bytes are those of an index at rest.
        nodes = ReadAll(drive.File("T.IDX"));
        map = ReadAll(drive.File("T.MAP"));
        entries = Check().entries.size();
    }

    // An insert in mode 2 whose process is stopped in its k-th write
    // (synced: the journal's record, its sync, then the index's writes).
    void StopInsert(int k, bool half = false, bool sync = false) {
        InsertStoppedAt(drive, "T.IDX", "NEW", k, half, sync);
    }

    IndexCheckReport Check() const { return CheckIndex(drive.File("T.IDX"), drive.File("T.MAP")); }
    // Gives the exit code and the output; error messages are joined in so that the tests can
    // search them as well.
    std::pair<int, std::string> Tool(const std::string& args) const {
        return RunTool(std::string(KW_BIN_DIR) + "/kwidx " + args + " 2>&1");
    }
    bool AsBefore() const {
        return ReadAll(drive.File("T.IDX")) == nodes && ReadAll(drive.File("T.MAP")) == map;
    }

    TempDir drive;
    Bytes nodes, map;
    std::size_t entries = 0;
};

TEST_F(IndexKitRecover, TheCheckTellsTheJournalAndRecoverPutsTheIndexBack) {
    StopInsert(3);  // the header is written, the leaf that takes the new key is not
    IndexCheckReport report = Check();
    EXPECT_TRUE(report.unfinishedJournal);
    EXPECT_NE(testing::Problems(report).find("an unfinished journal of 2 blocks: a command was "
                                             "cut short; the next command on the index, or "
                                             "kwidx recover, puts it back"),
              std::string::npos)
        << testing::Problems(report);
    auto [checked, checkText] = Tool("check " + drive.File("T.IDX"));
    EXPECT_EQ(checked, 1);
    EXPECT_NE(checkText.find("unfinished journal"), std::string::npos) << checkText;

    auto [recovered, text] = Tool("recover " + drive.File("T.IDX"));
    EXPECT_EQ(recovered, 0) << text;
    EXPECT_NE(text.find("put back as it was before the command that was cut short (2 blocks)"),
              std::string::npos)
        << text;
    EXPECT_TRUE(AsBefore());
    report = Check();
    EXPECT_TRUE(report.Sound()) << testing::Problems(report);
    EXPECT_EQ(report.entries.size(), entries);

    auto [again, nothing] = Tool("recover " + drive.File("T.IDX"));
    EXPECT_EQ(again, 0);
    EXPECT_NE(nothing.find("no unfinished journal"), std::string::npos) << nothing;
}

TEST_F(IndexKitRecover, AJournalThatNoLongerMatchesIsDamageAndIsNotApplied) {
    StopInsert(3);
    // Someone else changed the header since: its highest record is neither
    // the old nor the new one.
    Bytes changed = ReadAll(drive.File("T.MAP"));
    // The highest record is at header bytes 1 to 4. It was 30 and the insert would have made it
    // 31, so 77 matches neither.
    PutLe32(changed.data() + 1, 77);
    WriteAll(drive.File("T.MAP"), changed);
    const Bytes leftNodes = ReadAll(drive.File("T.IDX"));
    {
        // The inner scope ends this kit before the tool works on the same files.
        KitOnDrive kit(drive);
        ASSERT_EQ(kit.Call("Y\\2").result, 0);
        EXPECT_EQ(kit.Call("O\\F:T.IDX\\1").result, R::kDamaged);
    }
    EXPECT_NE(testing::Problems(Check()).find("it is not put back"), std::string::npos)
        << testing::Problems(Check());
    auto [refused, text] = Tool("recover " + drive.File("T.IDX"));
    EXPECT_EQ(refused, 1);
    EXPECT_NE(text.find("is not put back: the header file's bytes 0-128 hold neither"),
              std::string::npos)
        << text;
    // Nothing was undone.
    EXPECT_EQ(ReadAll(drive.File("T.IDX")), leftNodes);
    // The leaf alone could have been undone, but one block that doesn't match holds back the whole
    // journal; otherwise the index would end up half old and half new.
    EXPECT_EQ(ReadAll(drive.File("T.MAP")), changed);

    // Dropping the journal must be asked for. Afterwards the open that gave kDamaged succeeds.
    auto [dropped, dropText] = Tool("recover " + drive.File("T.IDX") + " --discard");
    EXPECT_EQ(dropped, 0) << dropText;
    EXPECT_NE(dropText.find("is dropped"), std::string::npos) << dropText;
    EXPECT_FALSE(Check().unfinishedJournal);
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("Y\\2").result, 0);
    EXPECT_EQ(kit.Call("O\\F:T.IDX\\1").result, R::kOk);
    // An option the tool doesn't know gives 2, apart from the 1 of a refused recovery.
    EXPECT_EQ(Tool("recover " + drive.File("T.IDX") + " --force").first, 2);
}

// A synced insert is made once its journal is on the disk: stopped after
// that, it is finished by recover, whether or not it had begun to change the
// index; dropped on request before it wrote anything, it is never made.
TEST_F(IndexKitRecover, ASyncedChangeCutShortOnceItsJournalIsOnTheDiskIsFinished) {
    struct Row {
        int stopAt;
        bool touched;  // the insert wrote into the index before it was stopped
    };
    for (Row row : {Row{3, false}, Row{4, true}}) {
        const std::string context = "stopped at write " + std::to_string(row.stopAt);
        WriteAll(drive.File("T.IDX"), nodes);
        WriteAll(drive.File("T.MAP"), map);
        drive.Remove(".kwlock/T.IDX.JNL");
        StopInsert(row.stopAt, false, true);
        EXPECT_EQ(AsBefore(), !row.touched) << context;
        IndexCheckReport report = Check();
        // Untouched, the files are sound as they were; else the check tells
        // that the next command finishes the change.
        EXPECT_EQ(report.unfinishedJournal, row.touched) << context;
        if (row.touched)
            EXPECT_NE(testing::Problems(report).find("cut short once its change was made"),
                      std::string::npos)
                << context << ": " << testing::Problems(report);
        auto [recovered, text] = Tool("recover " + drive.File("T.IDX"));
        EXPECT_EQ(recovered, 0) << context << ": " << text;
        EXPECT_NE(text.find("is finished"), std::string::npos) << context << ": " << text;
        report = Check();
        EXPECT_TRUE(report.Sound()) << context << ": " << testing::Problems(report);
        EXPECT_EQ(report.entries.size(), entries + 1) << context;
        EXPECT_NE(Tool("recover " + drive.File("T.IDX")).second.find("no unfinished journal"),
                  std::string::npos)
            << context;
    }

    WriteAll(drive.File("T.IDX"), nodes);
    WriteAll(drive.File("T.MAP"), map);
    drive.Remove(".kwlock/T.IDX.JNL");
    StopInsert(3, false, true);
    auto [dropped, dropText] = Tool("recover " + drive.File("T.IDX") + " --discard");
    EXPECT_EQ(dropped, 0) << dropText;
    EXPECT_NE(dropText.find("is dropped"), std::string::npos) << dropText;
    EXPECT_TRUE(AsBefore());
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("Y\\2").result, 0);
    ASSERT_EQ(kit.Call("O\\F:T.IDX\\1").result, R::kOk);
    EXPECT_EQ(kit.Call("K\\1").result, R::kOk);
    EXPECT_TRUE(AsBefore());
    EXPECT_EQ(Check().entries.size(), entries);
}

TEST_F(IndexKitRecover, AJournalCutShortWhileWrittenLeavesNothingToDo) {
    // The journal is the insert's first write, so stopping halfway through it means that no block
    // of the index has been touched yet.
    StopInsert(1, true);
    EXPECT_TRUE(AsBefore());
    IndexCheckReport report = Check();
    EXPECT_TRUE(report.Sound()) << testing::Problems(report);
    // Half a journal does not count as an unfinished one, so there is nothing to put back.
    EXPECT_FALSE(report.unfinishedJournal);
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("Y\\2").result, 0);
    ASSERT_EQ(kit.Call("O\\F:T.IDX\\1").result, R::kOk);
    // The remains of the journal must not hinder later work: the same insert now goes through and
    // makes 31 entries.
    EXPECT_EQ(kit.Call("I\\1\\NEW").result, R::kOk);
    EXPECT_EQ(Check().entries.size(), entries + 1);
}

}  // namespace
}  // namespace kw::indexkit
