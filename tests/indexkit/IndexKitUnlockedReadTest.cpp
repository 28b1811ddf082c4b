// Reads without the index lock on a local disk. A reading station does not
// take the lock while it can tell that no change was written during its
// read: it goes on while a writer holds the lock, never answers from a change
// half written or cut short (that one is put back first), and processes that
// read while another churns the tree through splits and merges always find
// every key that stays, in order, with its record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

#include "IndexKitTestSupport.h"
#include "indexkit/IndexKitJournal.h"

namespace kw::indexkit {
namespace {
using namespace testing::names;

// A new index in mode 2 on the drive holding keys made by key(i), i < count.
template <typename KeyOf>
void MakeIndex(KitOnDrive& kit, const std::string& name, int count, const KeyOf& key) {
    ASSERT_EQ(kit.Call("Y\\2").result, 0);
    ASSERT_EQ(kit.Call("C\\F:" + name + "\\10\\1\\A\\1").result, 0);
    for (int i = 0; i < count; ++i) ASSERT_EQ(kit.Call("I\\1\\" + key(i)).result, 0) << key(i);
}

std::string Numbered(const char* prefix, int i, int last) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%04d%d", prefix, i, last);
    return text;
}

// A change written since a station last read is seen by its next read, which
// does not wait while another station holds the index lock exclusive (a
// writer in a command that has not written yet).
TEST(ReadsWithoutTheLock, GoOnWhileAWriterHoldsTheLockAndSeeTheLastChange) {
    TempDir drive;
    KitOnDrive reader(drive);
    ASSERT_NO_FATAL_FAILURE(
        MakeIndex(reader, "FREE.IDX", 200, [](int i) { return Numbered("K", i, 0); }));
    ASSERT_EQ(reader.Call("S\\1\\1\\K01000").result, 0);

    KitOnDrive writer(drive);
    ASSERT_EQ(writer.Call("Y\\2").result, 0);
    ASSERT_EQ(writer.Call("O\\F:FREE.IDX\\1").result, 0);
    const Reply added = writer.Call("I\\1\\K01005");
    ASSERT_EQ(added.result, 0);
    const Reply gone = writer.Call("S\\1\\1\\K00990");
    ASSERT_EQ(gone.result, 0);
    ASSERT_EQ(writer.Call("D\\" + std::to_string(gone.record) + "\\N\\1\\K00990").result, 0);

    const auto reads = ReadWhileAnotherHoldsTheLock(drive.File("FREE.IDX"), [&] {
        const Reply found = reader.Call("S\\1\\1\\K01005");
        const Reply next = reader.Call("A\\1\\" + std::to_string(found.record) + "\\1\\K01005");
        const Reply deleted = reader.Call("S\\1\\1\\K00990");
        return found.result == 0 && found.record == added.record && next.result == 0 &&
               reader.FoundKey(next, 10) == "K01010" && deleted.result == R::kNotFoundNext &&
               reader.FoundKey(deleted, 10) == "K01000";
    });
    EXPECT_TRUE(reads.quick) << "the reads waited for the writer's lock";
    EXPECT_TRUE(reads.right);
    EXPECT_EQ(reader.Kit().ReadsUnderLock(), 0);
}

// Another station changes the index in the middle of a read, between the
// node that names a leaf and the leaf: keys put in before the key looked up
// split its leaf, so that the leaf read no longer holds it. The read sees the
// change and is made again: the key is found, with its record. (Keys put in
// just before it, or just after it: a split keeps one half in the old node.)
TEST(ReadsWithoutTheLock, AChangeMadeDuringAReadIsNotMixedIntoIt) {
    for (auto [looked, before] :
         {std::pair{50, true}, std::pair{150, true}, std::pair{250, true}, std::pair{50, false},
          std::pair{150, false}, std::pair{250, false}}) {
        SCOPED_TRACE("looking up key " + std::to_string(looked) +
                     (before ? ", keys before it" : ", keys after it"));
        TempDir drive;
        KitOnDrive writer(drive);
        ASSERT_NO_FATAL_FAILURE(
            MakeIndex(writer, "MID.IDX", 300, [](int i) { return Numbered("K", i, 0); }));
        bool armed = false;
        int changes = 0;
        IndexKitOptions options;
        options.afterUnlockedNodeRead = [&] {
            if (!armed) return;
            armed = false;
            for (int n = 0; n < 70; ++n) {
                char key[16];
                std::snprintf(key, sizeof key, "K%04d5%03d", before ? looked - 1 : looked, n);
                changes += writer.Call(std::string("I\\1\\") + key).result == 0;
            }
        };
        KitOnDrive reader(drive, std::chrono::milliseconds(2000), options);
        ASSERT_EQ(reader.Call("Y\\2").result, 0);
        ASSERT_EQ(reader.Call("O\\F:MID.IDX\\1").result, 0);
        armed = true;
        const Reply found = reader.Call("S\\1\\1\\" + Numbered("K", looked, 0));
        EXPECT_FALSE(armed) << "the read took no node from the file";
        EXPECT_EQ(changes, 70);
        EXPECT_EQ(found.result, 0);
        EXPECT_EQ(found.record, looked + 1);
        EXPECT_EQ(reader.FoundKey(found, 10), Numbered("K", looked, 0));
    }
}

// The journal's mark changes with every record and every state it passes
// through, also when a change marked done is undone after all (its done
// mark could not be synced): done then undone is not the same mark.
TEST(ReadsWithoutTheLock, TheJournalMarkTellsEveryChangeAndUndo) {
    TempDir drive;
    Journal journal(drive.File("T.JNL"));
    auto mark = [&] {
        auto m = journal.LatestMark();
        EXPECT_TRUE(m) << m.message();
        return m ? *m : Journal::Mark{};
    };
    const Journal::Mark none = mark();
    EXPECT_FALSE(none.present);
    EXPECT_TRUE(none.Done());
    ASSERT_TRUE(journal.Ready());
    JournalImage image;
    image.blocks.push_back({kNodeFile, 0, JournalBytes(8, 1), JournalBytes(8, 2)});
    ASSERT_TRUE(journal.Begin(image, false));
    const Journal::Mark begun = mark();
    EXPECT_FALSE(begun.Done());
    ASSERT_TRUE(journal.MarkDone(false));
    const Journal::Mark done = mark();
    EXPECT_TRUE(done.Done());
    EXPECT_NE(done, begun);
    ASSERT_TRUE(journal.MarkUnfinished());
    EXPECT_FALSE(mark().Done());
    ASSERT_TRUE(journal.MarkUndone(false));
    const Journal::Mark undone = mark();
    EXPECT_TRUE(undone.Done());
    EXPECT_NE(undone, done);
    EXPECT_EQ(undone.sequence, done.sequence);
    // An undone record is done for the put-back: nothing is left to do.
    auto read = journal.ReadImage();
    ASSERT_TRUE(read && *read);
    EXPECT_TRUE((*read)->done);
    ASSERT_TRUE(journal.Begin(image, false));
    ASSERT_TRUE(journal.MarkDone(false));
    EXPECT_NE(mark(), done);
    EXPECT_NE(mark(), undone);
}

// A writer killed in the middle of a change leaves the header and part of
// its nodes written, the journal unfinished: a station that reads next,
// though it had the index's nodes from before, gives what the index held
// before the change, and puts the change back.
TEST(ReadsWithoutTheLock, NeverAnswerFromAChangeCutShort) {
    TempDir drive;
    auto key = [](int i) { return Numbered("K", i, 0); };
    {
        KitOnDrive maker(drive);
        ASSERT_NO_FATAL_FAILURE(MakeIndex(maker, "CUT.IDX", 300, key));
    }
    KitOnDrive reader(drive);
    ASSERT_EQ(reader.Call("Y\\2").result, 0);
    ASSERT_EQ(reader.Call("O\\F:CUT.IDX\\1").result, 0);
    ASSERT_EQ(reader.Call("S\\1\\1\\K01500").result, 0);
    // The insert's writes: the journal, the header, the leaf, the done mark.
    // Killed half way through the leaf's write, and before the done mark.
    for (auto [stopAt, half] : {std::pair{3, true}, std::pair{4, false}}) {
        SCOPED_TRACE("killed in write " + std::to_string(stopAt));
        ASSERT_NO_FATAL_FAILURE(InsertStoppedAt(drive, "CUT.IDX", "K015055", stopAt, half));
        const Reply found = reader.Call("S\\1\\1\\K015055");
        EXPECT_EQ(found.result, R::kNotFoundNext);
        EXPECT_EQ(reader.FoundKey(found, 10), "K01510");
        const IndexCheckReport report = CheckIndex(drive.File("CUT.IDX"), drive.File("CUT.MAP"));
        EXPECT_TRUE(report.Sound()) << testing::Problems(report);
        EXPECT_FALSE(report.unfinishedJournal);
    }
}

// Processes that look keys up and walk the whole index while another
// process inserts and deletes keys between them (the leaves split and merge
// under the readers): every lookup of a key that stays finds it with its
// record, every walk gives every such key once, in order. Most reads go
// without the lock.
constexpr int kStaying = 600;
constexpr int kReaders = 3;

std::string Staying(int i) { return Numbered("P", i, 0); }

// A reader's faults by kind, and its reads with and without the lock.
struct ReaderCount {
    long lookups = 0, walks = 0, wrongLookups = 0, wrongWalks = 0, reads = 0, underLock = 0;
};

ReaderCount ReadWhileWritten(const TempDir& drive, std::chrono::steady_clock::time_point until,
                             unsigned seed) {
    KitOnDrive kit(drive);
    ReaderCount count;
    if (kit.Call("Y\\2").result != 0 || kit.Call("O\\F:CHURN.IDX\\1").result != 0) {
        count.wrongLookups = 1;
        return count;
    }
    std::mt19937 random(seed);
    while (std::chrono::steady_clock::now() < until) {
        for (int n = 0; n < 20; ++n) {
            const int i = std::uniform_int_distribution<int>(0, kStaying - 1)(random);
            const Reply r = kit.Call("S\\1\\1\\" + Staying(i));
            ++count.lookups;
            if (r.result != 0 || r.record != i + 1 || kit.FoundKey(r, 10) != Staying(i))
                ++count.wrongLookups;
        }
        // A walk: the staying keys, in order, each once; the others between them.
        Reply r = kit.Call("F\\1\\1");
        int next = 0;
        std::string last;
        bool sound = true;
        long steps = 0;
        while (r.result == 0 && steps++ < 4 * kStaying) {
            const std::string k = kit.FoundKey(r, 10);
            if (k <= last) sound = false;
            if (next < kStaying && k == Staying(next)) {
                if (r.record != next + 1) sound = false;
                ++next;
            } else if (next < kStaying && k > Staying(next)) {
                sound = false;  // a staying key was passed over
            }
            last = k;
            r = kit.Call("A\\1\\" + std::to_string(r.record) + "\\1\\" + k);
        }
        ++count.walks;
        count.reads += 21 + steps;
        if (r.result != R::kEndOfKey || next != kStaying || !sound) ++count.wrongWalks;
    }
    count.underLock = kit.Kit().ReadsUnderLock();
    return count;
}

// Inserts and deletes keys between the staying ones, in runs that fill and
// empty whole leaves.
int Churn(const TempDir& drive, std::chrono::steady_clock::time_point until) {
    KitOnDrive kit(drive);
    if (kit.Call("Y\\2").result != 0 || kit.Call("O\\F:CHURN.IDX\\1").result != 0) return 10;
    std::mt19937 random(77);
    std::vector<std::pair<int, std::string>> added;
    long serial = 0;
    while (std::chrono::steady_clock::now() < until) {
        const int at = std::uniform_int_distribution<int>(0, kStaying - 1)(random);
        for (int j = 1; j <= 9; ++j) {
            // After staying key at, each key once: "P", at, j, a serial number.
            char k[16];
            std::snprintf(k, sizeof k, "P%04d%d%04d", at, j, static_cast<int>(serial++ % 10000));
            const Reply r = kit.Call(std::string("I\\1\\") + k);
            if (r.result != 0) return 11;
            added.emplace_back(r.record, k);
        }
        while (added.size() > 400) {
            const auto [record, k] = added.front();
            added.erase(added.begin());
            if (kit.Call("D\\" + std::to_string(record) + "\\Y\\1\\" + k).result != 0) return 12;
        }
    }
    return 0;
}

TEST(ReadsWithoutTheLock, ProcessesReadingWhileAnotherChurnsSeeEveryKeyThatStays) {
    TempDir drive;
    {
        KitOnDrive maker(drive);
        ASSERT_NO_FATAL_FAILURE(MakeIndex(maker, "CHURN.IDX", kStaying, Staying));
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    std::vector<pid_t> readers;
    for (int s = 0; s < kReaders; ++s) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const ReaderCount c = ReadWhileWritten(drive, until, 100u + static_cast<unsigned>(s));
            std::ofstream out(drive.File("count." + std::to_string(s)));
            out << c.lookups << " " << c.walks << " " << c.wrongLookups << " " << c.wrongWalks
                << " " << c.reads << " " << c.underLock << "\n";
            out.close();
            _exit(out ? 0 : 1);
        }
        readers.push_back(pid);
    }
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) _exit(Churn(drive, until));
    for (pid_t pid : readers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << status;

    ReaderCount all;
    for (int s = 0; s < kReaders; ++s) {
        std::ifstream in(drive.File("count." + std::to_string(s)));
        ReaderCount c;
        ASSERT_TRUE(in >> c.lookups >> c.walks >> c.wrongLookups >> c.wrongWalks >> c.reads >>
                    c.underLock);
        all.lookups += c.lookups;
        all.walks += c.walks;
        all.wrongLookups += c.wrongLookups;
        all.wrongWalks += c.wrongWalks;
        all.reads += c.reads;
        all.underLock += c.underLock;
    }
    EXPECT_EQ(all.wrongLookups, 0) << "of " << all.lookups << " lookups";
    EXPECT_EQ(all.wrongWalks, 0) << "of " << all.walks << " walks";
    EXPECT_GT(all.walks, 3 * kReaders);
    EXPECT_LT(all.underLock * 2, all.reads) << "most reads took the lock";
    const IndexCheckReport report = CheckIndex(drive.File("CHURN.IDX"), drive.File("CHURN.MAP"));
    EXPECT_TRUE(report.Sound()) << testing::Problems(report);
}

}  // namespace
}  // namespace kw::indexkit
