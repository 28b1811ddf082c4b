// Every command is all or nothing. For each kind of change (inserts that
// split nodes, take a freed record or a freed node, a delete that merges
// nodes, a create over an index and of a new one) and each write the command
// makes, the process is stopped in that write, or the write fails: after the
// next command has put the journal back the index holds exactly the entries
// of before the command or of after it, and a failed command leaves the
// files byte for byte as they were.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>

#include "IndexKitTestSupport.h"
#include "indexkit/IndexKitRecovery.h"

namespace kw::indexkit {
namespace {
using namespace testing::names;

const char* const kCreate = "C\\F:T.IDX\\22\\1\\A\\1";

// The index's two files, nullopt for a file that is not there.
struct IndexBytes {
    std::optional<Bytes> nodes, map;
    bool operator==(const IndexBytes&) const = default;
};

IndexBytes Save(const TempDir& drive) {
    IndexBytes b;
    if (drive.Exists("T.IDX")) b.nodes = ReadAll(drive.File("T.IDX"));
    if (drive.Exists("T.MAP")) b.map = ReadAll(drive.File("T.MAP"));
    return b;
}

void Restore(const TempDir& drive, const IndexBytes& b) {
    for (const char* name : {"T.IDX", "T.MAP", ".kwlock/T.IDX.JNL"}) drive.Remove(name);
    if (b.nodes) WriteAll(drive.File("T.IDX"), *b.nodes);
    if (b.map) WriteAll(drive.File("T.MAP"), *b.map);
}

IndexCheckReport Check(const TempDir& drive) {
    return CheckIndex(drive.File("T.IDX"), drive.File("T.MAP"));
}

using Entries = std::vector<std::tuple<int, std::string, std::uint32_t>>;

// The entries of the index, nullopt when there is none; an index that is not
// sound is a failure of the test.
std::optional<Entries> SoundEntries(const TempDir& drive, const std::string& context) {
    if (!drive.Exists("T.IDX") && !drive.Exists("T.MAP")) return std::nullopt;
    IndexCheckReport report = Check(drive);
    EXPECT_TRUE(report.Sound()) << context << "\n" << testing::Problems(report);
    Entries e;
    for (const IndexEntry& x : report.entries) e.emplace_back(x.keyNo, x.key, x.record);
    return e;
}

std::string Key(int i) { return "K" + std::to_string(100000 + (i * 7919) % 100000); }

// A kind of change: sets the index up (a kit in mode 0 on drive T.IDX) and
// gives the command that makes the change.
struct Case {
    const char* name;
    std::function<std::string(KitOnDrive&, const TempDir&)> prepare;
};

// Sends commands from next(0), next(1) ... until one changes the index as
// wanted (a test on the check reports of before and after it); the index is
// then put back as it was before that command, which is returned.
std::string FirstCommandThat(
    KitOnDrive& kit, const TempDir& drive, const std::function<std::string(int)>& next,
    const std::function<bool(const IndexCheckReport&, const IndexCheckReport&)>& wanted) {
    for (int i = 0; i < 5000; ++i) {
        IndexBytes before = Save(drive);
        IndexCheckReport was = Check(drive);
        std::string command = next(i);
        EXPECT_EQ(kit.Call(command).result, 0) << command;
        if (wanted(was, Check(drive))) {
            EXPECT_EQ(kit.Call("K\\1").result, 0);
            Restore(drive, before);
            return command;
        }
    }
    ADD_FAILURE() << "no command changed the index as wanted";
    return "F\\1\\1";
}

std::string Insert(int i) { return "I\\1\\" + Key(i); }
// Keys 0 .. n-1 were inserted into a new index: key i has record i + 1.
std::string DeleteKey(int i) { return "D\\" + std::to_string(i + 1) + "\\Y\\1\\" + Key(i); }
// The same, the record number kept out of the free-record list: before the
// commit count, such a delete could leave the header as it was.
std::string DeleteKeyKeepingTheRecord(int i) {
    return "D\\" + std::to_string(i + 1) + "\\N\\1\\" + Key(i);
}

void Fill(KitOnDrive& kit, int keys) {
    ASSERT_EQ(kit.Call(kCreate).result, 0);
    for (int i = 0; i < keys; ++i) ASSERT_EQ(kit.Call(Insert(i)).result, 0);
}

const Case kCases[] = {
    {"InsertSplittingALeaf",
     [](KitOnDrive& kit, const TempDir& drive) {
         Fill(kit, 60);
         return FirstCommandThat(
             kit, drive, [](int i) { return Insert(60 + i); },
             [](const IndexCheckReport& was, const IndexCheckReport& now) {
                 return now.header.nodeCount == was.header.nodeCount + 1;
             });
     }},
    {"InsertSplittingALeafAndTheRoot",
     [](KitOnDrive& kit, const TempDir& drive) {
         Fill(kit, 500);
         return FirstCommandThat(
             kit, drive, [](int i) { return Insert(500 + i); },
             [](const IndexCheckReport& was, const IndexCheckReport& now) {
                 return was.depth >= 2 && now.depth == was.depth + 1;
             });
     }},
    {"InsertTakingAFreedRecord",
     [](KitOnDrive& kit, const TempDir&) {
         Fill(kit, 40);
         EXPECT_EQ(kit.Call(DeleteKey(6)).result, 0);
         EXPECT_EQ(kit.Call("K\\1").result, 0);
         return std::string("I\\1\\NEWKEY");
     }},
    {"DeleteMergingNodes",
     [](KitOnDrive& kit, const TempDir& drive) {
         Fill(kit, 200);
         return FirstCommandThat(kit, drive, DeleteKey,
                                 [](const IndexCheckReport& was, const IndexCheckReport& now) {
                                     return now.freeNodes > was.freeNodes;
                                 });
     }},
    {"DeleteKeepingTheRecordAndEveryNode",
     [](KitOnDrive& kit, const TempDir& drive) {
         Fill(kit, 200);
         return FirstCommandThat(kit, drive, DeleteKeyKeepingTheRecord,
                                 [](const IndexCheckReport& was, const IndexCheckReport& now) {
                                     return now.freeNodes == was.freeNodes &&
                                            now.header.nodeCount == was.header.nodeCount &&
                                            now.header.freeRecords == was.header.freeRecords;
                                 });
     }},
    {"InsertSplittingIntoAFreedNode",
     [](KitOnDrive& kit, const TempDir& drive) {
         Fill(kit, 200);
         for (int i = 0; i < 120; ++i) EXPECT_EQ(kit.Call(DeleteKey(i)).result, 0);
         EXPECT_GT(Check(drive).freeNodes, 0);
         return FirstCommandThat(
             kit, drive, [](int i) { return Insert(1000 + i); },
             [](const IndexCheckReport& was, const IndexCheckReport& now) {
                 return now.freeNodes < was.freeNodes;
             });
     }},
    {"CreateOverAnIndex",
     [](KitOnDrive& kit, const TempDir&) {
         Fill(kit, 300);
         EXPECT_EQ(kit.Call("K\\1").result, 0);
         return std::string(kCreate);
     }},
    {"CreateOfANewIndex", [](KitOnDrive&, const TempDir&) { return std::string(kCreate); }},
};

struct Outcome {
    int result = -1;
    int writes = 0;
};

// Runs command in mode 2 (after opening the index, unless it is a create)
// with the faults armed once the index is open.
Outcome RunCommand(const TempDir& drive, const std::string& command, bool sync,
                   const std::function<void(platform::WriteFaults&)>& arm) {
    platform::WriteFaults faults;
    IndexKitOptions options;
    options.sync = sync;
    options.faults = &faults;
    KitOnDrive kit(drive, std::chrono::milliseconds(2000), options);
    EXPECT_EQ(kit.Call("Y\\2").result, 0);
    if (command[0] != 'C') EXPECT_EQ(kit.Call("O\\F:T.IDX\\1").result, 0);
    arm(faults);
    Outcome out;
    out.result = kit.Call(command).result;
    out.writes = faults.Writes();
    return out;
}

// The next command of another program: opens the index in mode 2, which puts
// back an unfinished journal first.
int NextCommand(const TempDir& drive) {
    KitOnDrive kit(drive);
    EXPECT_EQ(kit.Call("Y\\2").result, 0);
    return kit.Call("O\\F:T.IDX\\1").result;
}

class IndexKitFaults : public ::testing::TestWithParam<std::tuple<Case, bool>> {
  protected:
    void SetUp() override {
        const Case& c = std::get<0>(GetParam());
        sync = std::get<1>(GetParam());
        {
            KitOnDrive kit(drive);
            command = c.prepare(kit, drive);
        }
        before = Save(drive);
        beforeEntries = SoundEntries(drive, "before");
        // The command without faults: what it leaves, and how many writes it makes.
        Outcome clean =
            RunCommand(drive, command, sync, [](platform::WriteFaults& f) { f.Reset(); });
        ASSERT_EQ(clean.result, 0) << command;
        writes = clean.writes;
        afterEntries = SoundEntries(drive, "after");
        ASSERT_TRUE(afterEntries);
        ASSERT_NE(beforeEntries, afterEntries);
        ASSERT_GE(writes, 3) << "a journal, a change and the done mark";
        Restore(drive, before);
    }

    std::string Context(const char* how, int k) const {
        return std::string(how) + " at write " + std::to_string(k) + " of " +
               std::to_string(writes) + " of " + command;
    }

    TempDir drive;
    bool sync = false;
    std::string command;
    IndexBytes before;
    std::optional<Entries> beforeEntries, afterEntries;
    int writes = 0;
};

TEST_P(IndexKitFaults, AProcessStoppedInAnyWriteLeavesTheIndexOfBeforeOrAfter) {
    for (bool half : {false, true}) {
        for (int k = 1; k <= writes; ++k) {
            std::string context = Context(half ? "stopped half-way" : "stopped", k);
            Restore(drive, before);
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                RunCommand(drive, command, sync,
                           [&](platform::WriteFaults& f) { f.StopAt(k, half); });
                _exit(3);  // not stopped
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << context;
            // An unfinished journal still matches the files it names.
            JournalInspection journal = InspectJournal(drive.File("T.IDX"), drive.File("T.MAP"));
            EXPECT_EQ(journal.mismatch, "") << context;
            int next = NextCommand(drive);
            std::optional<Entries> now = SoundEntries(drive, context);
            if (!now) {
                // A create of a new index stopped: there is still none.
                EXPECT_FALSE(beforeEntries) << context;
                EXPECT_EQ(next, R::kFileMissing) << context;
                continue;
            }
            EXPECT_EQ(next, R::kOk) << context;
            EXPECT_TRUE(now == beforeEntries || now == afterEntries) << context;
            EXPECT_FALSE(InspectJournal(drive.File("T.IDX"), drive.File("T.MAP")).unfinished)
                << context;
        }
    }
}

// The entries of key number 1, zero bytes left out of the keys.
Entries KeyNumberOne(const Entries& all) {
    Entries out;
    for (auto [keyNo, key, record] : all) {
        if (keyNo != 1) continue;
        key.erase(std::remove(key.begin(), key.end(), '\0'), key.end());
        out.emplace_back(keyNo, key, record);
    }
    return out;
}

// A workstation that had the index open before another one was stopped in
// the middle of a command: its next command sees a header other than the one
// it last saw (the header is written first) and puts the journal back, or
// the header is as it was and nothing else was written either. Either way it
// walks the entries of before or of after. With sync, its commands also lock
// the header file and the journal, as on a network drive.
TEST_P(IndexKitFaults, AWorkstationThatHadTheIndexOpenSeesBeforeOrAfter) {
    if (!beforeEntries) GTEST_SKIP() << "no index to have open before a create of a new one";
    const Entries before1 = KeyNumberOne(*beforeEntries), after1 = KeyNumberOne(*afterEntries);
    for (int k = 1; k <= writes; ++k) {
        std::string context = Context("stopped", k);
        Restore(drive, before);
        IndexKitOptions options;
        options.lockEveryFile = sync;
        KitOnDrive reader(drive, std::chrono::milliseconds(2000), options);
        ASSERT_EQ(reader.Call("Y\\2").result, 0);
        ASSERT_EQ(reader.Call("O\\F:T.IDX\\1").result, 0);
        ASSERT_EQ(reader.Call("F\\1\\1").result, 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RunCommand(drive, command, sync, [&](platform::WriteFaults& f) { f.StopAt(k, false); });
            _exit(3);  // not stopped
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << context;
        std::vector<testing::ModelEntry> walked = testing::WalkKeyNumber(reader, 1, 1, 22);
        Entries seen(walked.begin(), walked.end());
        EXPECT_TRUE(seen == before1 || seen == after1)
            << context << ": " << seen.size() << " entries walked, " << before1.size()
            << " before, " << after1.size() << " after";
        std::optional<Entries> now = SoundEntries(drive, context);
        ASSERT_TRUE(now) << context;
        EXPECT_TRUE(KeyNumberOne(*now) == seen) << context;
    }
}

TEST_P(IndexKitFaults, AFailedWriteLeavesTheFilesAsTheyWere) {
    for (bool half : {false, true}) {
        for (int k = 1; k <= writes; ++k) {
            std::string context = Context(half ? "failed half-way" : "failed", k);
            Restore(drive, before);
            Outcome failed = RunCommand(drive, command, sync,
                                        [&](platform::WriteFaults& f) { f.FailAt(k, half); });
            EXPECT_EQ(failed.result, R::kWriteError) << context;
            EXPECT_TRUE(Save(drive) == before) << context;
            EXPECT_FALSE(InspectJournal(drive.File("T.IDX"), drive.File("T.MAP")).unfinished)
                << context;
            // Nothing stands in the way of the command done again.
            EXPECT_EQ(RunCommand(drive, command, sync, [](platform::WriteFaults&) {}).result, 0)
                << context;
            EXPECT_EQ(SoundEntries(drive, context), afterEntries) << context;
        }
    }
}

TEST_P(IndexKitFaults, ADriveThatStopsWritingIsPutBackByTheNextCommand) {
    for (int k = 1; k <= writes; ++k) {
        std::string context = Context("failing from then on", k);
        Restore(drive, before);
        Outcome failed =
            RunCommand(drive, command, sync, [&](platform::WriteFaults& f) { f.FailFrom(k); });
        // Synced, a create is made by the sync of its done mark (its last
        // write); an insert or a delete by its journal's record, once that
        // is written whole: from the record's sync (its second write) on,
        // the record can be neither synced nor taken back, and the next
        // program finishes the change from it. Failing from there on, the
        // change is made, and reported so.
        const int madeAt = command[0] == 'C' ? writes : 2;
        if (sync && k >= madeAt) {
            EXPECT_EQ(failed.result, R::kOk) << context;
            EXPECT_EQ(NextCommand(drive), R::kOk) << context;
            EXPECT_EQ(SoundEntries(drive, context), afterEntries) << context;
            continue;
        }
        EXPECT_EQ(failed.result, R::kWriteError) << context;
        // The undo could not be written either; the next command puts the
        // old images back from the journal.
        int next = NextCommand(drive);
        EXPECT_TRUE(Save(drive) == before) << context;
        EXPECT_EQ(next, beforeEntries ? R::kOk : R::kFileMissing) << context;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, IndexKitFaults,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Synced" : "");
                         });

}  // namespace
}  // namespace kw::indexkit
