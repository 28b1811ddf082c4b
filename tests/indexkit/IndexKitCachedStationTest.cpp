// Two workstations on one index. A station that keeps nodes between its
// commands while another station inserts and deletes on the same index:
// after every command of either, the
// reading station's lookups and walk steps give exactly what a model of the
// committed keys says, never an entry deleted or a neighbour missed. The two
// stations are two kits with locks of their own, as two workstations are;
// they take turns at random, several thousand commands each, over a tree
// that grows, shrinks and splits and merges its nodes. And a station that
// reads while another reads holds the lock beside it, never waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <iterator>
#include <map>
#include <thread>

#include "IndexKitTestSupport.h"

namespace kw::indexkit {
namespace {
using namespace testing::names;

constexpr int kKeyLength = 12;
constexpr int kCommands = 6000;

class CachedStation : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(writer.Call("Y\\2").result, 0);
        ASSERT_EQ(writer.Call("C\\F:CACHE.IDX\\12\\1\\A\\1").result, 0);
        ASSERT_EQ(reader.Call("Y\\2").result, 0);
        ASSERT_EQ(reader.Call("O\\F:CACHE.IDX\\1").result, 0);
    }

    std::string RandomKey() {
        std::string key;
        const int length = std::uniform_int_distribution<int>(1, kKeyLength)(random);
        for (int i = 0; i < length; ++i)
            key += static_cast<char>('A' + std::uniform_int_distribution<int>(0, 5)(random));
        return key;
    }

    // The writer inserts a key, or deletes one of the model's.
    void Change() {
        const bool grow =
            live.size() < 300 ||
            (live.size() < 3000 && std::uniform_int_distribution<int>(0, 9)(random) < 6);
        if (grow || live.empty()) {
            const std::string key = RandomKey();
            const Reply r = writer.Call("I\\1\\" + key);
            ASSERT_EQ(r.result, 0) << key;
            model.emplace(1, key, r.record);
            live[static_cast<std::uint32_t>(r.record)] = key;
            return;
        }
        auto it = live.begin();
        std::advance(it, std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random));
        const Reply r = writer.Call("D\\" + std::to_string(it->first) + "\\Y\\1\\" + it->second);
        ASSERT_EQ(r.result, 0);
        model.erase(ModelEntry(1, it->second, it->first));
        gone[it->first] = it->second;
        live.erase(it);
    }

    // The reader looks up a live or a deleted key, or takes the next step of
    // its walk, and is checked against the model.
    void Read() {
        const int what = std::uniform_int_distribution<int>(0, 3)(random);
        if (what == 0 && !live.empty()) {
            auto it = live.begin();
            std::advance(it,
                         std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random));
            ExpectLookup(it->second);
        } else if (what == 1 && !gone.empty()) {
            auto it = gone.begin();
            std::advance(it,
                         std::uniform_int_distribution<std::size_t>(0, gone.size() - 1)(random));
            ExpectLookup(it->second);
        } else {
            Step();
        }
    }

    // "S": the first entry at or after the key, as the model has it.
    void ExpectLookup(const std::string& key) {
        const Reply r = reader.Call("S\\1\\1\\" + key);
        auto at = model.lower_bound(ModelEntry(1, key, 0));
        if (at == model.end()) {
            ASSERT_EQ(r.result, model.empty() ? R::kEmptyIndex : R::kNotFoundEnd) << key;
            return;
        }
        ASSERT_EQ(r.result, std::get<1>(*at) == key ? R::kOk : R::kNotFoundNext) << key;
        ASSERT_EQ(static_cast<std::uint32_t>(r.record), std::get<2>(*at)) << key;
        ASSERT_EQ(reader.FoundKey(r, kKeyLength), std::get<1>(*at)) << key;
    }

    // The walk's next entry after the one it stands on ("F" at its start or
    // after its end): the model's next entry, whatever was changed since.
    void Step() {
        Reply r;
        Model::const_iterator want;
        if (!walking) {
            r = reader.Call("F\\1\\1");
            want = model.begin();
        } else {
            r = reader.Call("A\\1\\" + std::to_string(at.second) + "\\1\\" + at.first);
            want = model.upper_bound(ModelEntry(1, at.first, at.second));
        }
        if (want == model.end()) {
            ASSERT_EQ(r.result,
                      model.empty() ? R::kEmptyIndex : (walking ? R::kEndOfKey : R::kNotFoundEnd));
            walking = false;
            return;
        }
        ASSERT_EQ(r.result, R::kOk);
        at = {reader.FoundKey(r, kKeyLength), static_cast<std::uint32_t>(r.record)};
        ASSERT_EQ(at.first, std::get<1>(*want));
        ASSERT_EQ(at.second, std::get<2>(*want));
        walking = true;
    }

    TempDir drive;
    KitOnDrive writer{drive};
    KitOnDrive reader{drive};
    std::mt19937 random{20261229};
    Model model;
    std::map<std::uint32_t, std::string> live, gone;
    bool walking = false;
    std::pair<std::string, std::uint32_t> at;
};

TEST_F(CachedStation, NeverSeesAStaleEntry) {
    int changes = 0, reads = 0;
    while (changes < kCommands || reads < kCommands) {
        // Runs of either station: several reads on the same nodes between changes.
        const bool change =
            reads >= kCommands ||
            (changes < kCommands && std::uniform_int_distribution<int>(0, 2)(random) == 0);
        const int run = std::uniform_int_distribution<int>(1, 4)(random);
        for (int i = 0; i < run; ++i) {
            if (change) {
                ASSERT_NO_FATAL_FAILURE(Change()) << "change " << changes;
                ++changes;
            } else {
                ASSERT_NO_FATAL_FAILURE(Read()) << "read " << reads;
                ++reads;
            }
        }
    }
    const IndexCheckReport report = CheckIndex(drive.File("CACHE.IDX"), drive.File("CACHE.MAP"));
    ASSERT_TRUE(report.Sound()) << testing::Problems(report);
    EXPECT_EQ(report.entries.size(), model.size());
    EXPECT_GE(report.depth, 2);  // the tree grew beyond one node
}

}  // namespace
}  // namespace kw::indexkit

namespace kw::indexkit {
namespace {

// A new index in mode 2 on the drive holding ADAMS, BAKER and CLARK.
void MakeIndexOfThree(KitOnDrive& kit, const std::string& name) {
    ASSERT_EQ(kit.Call("Y\\2").result, 0);
    ASSERT_EQ(kit.Call("C\\F:" + name + "\\10\\1\\A\\1").result, 0);
    for (const char* key : {"ADAMS", "BAKER", "CLARK"})
        ASSERT_EQ(kit.Call(std::string("I\\1\\") + key).result, 0);
}

// While another workstation holds the index lock shared (a command that
// reads), this workstation's lookups and walk steps go on at once; its insert
// waits until the lock is let go.
TEST(SharedIndexLock, ReadersDoNotWaitForEachOtherAWriterWaitsForThem) {
    TempDir drive;
    KitOnDrive kit(drive);
    ASSERT_NO_FATAL_FAILURE(MakeIndexOfThree(kit, "SHARE.IDX"));

    platform::RecordLocks other(std::chrono::milliseconds(50));
    const std::string node = drive.File("SHARE.IDX");
    ASSERT_EQ(other.TryLockIndex(node, nullptr, platform::RecordLocks::LockKind::Shared),
              platform::RecordLocks::LockOutcome::Granted);
    // The reads in a thread of their own, so that a read that waits for
    // the lock fails the test instead of holding it up.
    auto reads = std::async(std::launch::async, [&] {
        const Reply first = kit.Call("F\\1\\1");
        return kit.Call("S\\1\\1\\BAKER").result == 0 && first.result == 0 &&
               kit.Call("A\\1\\" + std::to_string(first.record) + "\\1\\ADAMS").result == 0;
    });
    const bool quick = reads.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    EXPECT_TRUE(quick) << "the reads waited for the other reader";
    if (!quick) other.UnlockIndex(node);
    EXPECT_TRUE(reads.get());
    if (!quick) return;

    std::atomic<bool> inserted{false};
    std::thread writer([&] { inserted = kit.Call("I\\1\\DAVIS").result == 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(inserted) << "the insert did not wait for the reader's lock";
    other.UnlockIndex(node);
    writer.join();
    EXPECT_TRUE(inserted);
    EXPECT_EQ(kit.Call("S\\1\\1\\DAVIS").result, 0);
}

// Where the header file shows that no change has begun since a station last
// saw it, the station's lookups and walk steps are answered from the nodes
// it kept, without the index lock: they go on while another station holds
// the lock exclusive. A change written since is seen by the next command.
TEST(SharedIndexLock, KeptNodesAnswerWithoutTheLockUntilAChangeIsWritten) {
    TempDir drive;
    KitOnDrive kit(drive);
    ASSERT_NO_FATAL_FAILURE(MakeIndexOfThree(kit, "KEPT.IDX"));
    const Reply baker = kit.Call("S\\1\\1\\BAKER");
    ASSERT_EQ(baker.result, 0);

    const auto reads = ReadWhileAnotherHoldsTheLock(drive.File("KEPT.IDX"), [&] {
        const Reply first = kit.Call("F\\1\\1");
        const Reply next = kit.Call("A\\1\\" + std::to_string(first.record) + "\\1\\ADAMS");
        const Reply found = kit.Call("S\\1\\1\\BAKER");
        return first.result == 0 && kit.FoundKey(first, 5) == "ADAMS" && next.result == 0 &&
               next.record == baker.record && found.result == 0 && found.record == baker.record;
    });
    EXPECT_TRUE(reads.quick) << "the reads waited for the lock though nothing had changed";
    EXPECT_TRUE(reads.right);

    KitOnDrive writer(drive);
    ASSERT_EQ(writer.Call("Y\\2").result, 0);
    ASSERT_EQ(writer.Call("O\\F:KEPT.IDX\\1").result, 0);
    ASSERT_EQ(writer.Call("D\\" + std::to_string(baker.record) + "\\Y\\1\\BAKER").result, 0);
    EXPECT_EQ(kit.Call("S\\1\\1\\BAKER").result, R::kNotFoundNext);
    ASSERT_EQ(writer.Call("I\\1\\BAKER").result, 0);
    EXPECT_EQ(kit.Call("S\\1\\1\\BAKER").result, 0);
}

}  // namespace
}  // namespace kw::indexkit
