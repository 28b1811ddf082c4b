// Thousands of keys in random order, with duplicates and several key numbers,
// checked against a sorted model after every batch and by the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "IndexKitTestSupport.h"

namespace kw::indexkit {
namespace {
using namespace testing::names;

// Drives one index through growth, churn, shrinking to empty and growing again, with a ModelCase
// row setting the key shape and size of each run. Insert and Delete send a text command and, once
// it succeeds, mirror it in memory: model holds the expected entries, keysOf the keys a later
// delete must repeat, and freeStack the record numbers waiting for reuse. Delete pushes onto
// freeStack itself, but the test body pops it before calling Insert, which only checks the number
// it is told to expect. Verify then compares the index with all this state.
struct ModelCase {
    const char* name;
    int mode;
    int keyLength;
    int keyNumbers;
    int records;
    int alphabet;   // letters keys are made of: few letters, many equal keys
    int maxLength;  // longest key made
    int minDepth;   // the least depth the grown tree can have
};

class IndexKitModel : public ::testing::TestWithParam<ModelCase> {
  protected:
    void SetUp() override {
        const ModelCase& c = GetParam();
        ASSERT_EQ(kit.Call("Y\\" + std::to_string(c.mode)).result, 0);
        ASSERT_EQ(kit.Call("C\\F:M.IDX\\" + std::to_string(c.keyLength) + "\\" +
                           std::to_string(c.keyNumbers) + "\\A\\1")
                      .result,
                  0);
    }

    std::string RandomKey() {
        const ModelCase& c = GetParam();
        int length = std::uniform_int_distribution<int>(1, c.maxLength)(random);
        std::string key;
        for (int i = 0; i < length; ++i)
            key += static_cast<char>('A' +
                                     std::uniform_int_distribution<int>(0, c.alphabet - 1)(random));
        return key;
    }

    // Sends one random key for each key number and mirrors them as (key number, key, record). Key
    // numbers start at 1 and the vector at 0, so keys AB and C stored under record 5 become (1,
    // AB, 5) and (2, C, 5).
    void Insert(std::uint32_t expectedRecord) {
        const ModelCase& c = GetParam();
        std::vector<std::string> keys;
        std::string command = "I\\1";
        for (int k = 0; k < c.keyNumbers; ++k) {
            keys.push_back(RandomKey());
            command += "\\" + keys.back();
        }
        Reply r = kit.Call(command);
        ASSERT_EQ(r.result, 0) << command;
        ASSERT_EQ(static_cast<std::uint32_t>(r.record), expectedRecord) << command;
        for (int k = 0; k < c.keyNumbers; ++k) model.emplace(k + 1, keys[k], r.record);
        keysOf[r.record] = keys;
    }

    // Repeats the record's keys in key-number order, as Insert sent them. Without pushFree the
    // record number stays off freeStack, so no later insert is expected to get it.
    void Delete(std::uint32_t record, bool pushFree) {
        std::string command = "D\\" + std::to_string(record) + (pushFree ? "\\Y" : "\\N") + "\\1";
        const std::vector<std::string>& keys = keysOf.at(record);
        for (const std::string& k : keys) command += "\\" + k;
        Reply r = kit.Call(command);
        ASSERT_EQ(r.result, 0) << command;
        for (std::size_t k = 0; k < keys.size(); ++k)
            model.erase(ModelEntry(static_cast<int>(k) + 1, keys[k], record));
        // Has to come after the loops: keys is a reference into this map's entry and dangles once
        // it is erased.
        keysOf.erase(record);
        if (pushFree) freeStack.push_back(record);
    }

    // Walks, searches and the checker against the model.
    void Verify() {
        const ModelCase& c = GetParam();
        for (int k = 1; k <= c.keyNumbers; ++k) {
            ASSERT_EQ(testing::WalkKeyNumber(kit, k, 1, c.keyLength),
                      testing::ModelKeyNumber(model, k))
                << "key number " << k;
        }
        IndexCheckReport report = CheckIndex(drive.File("M.IDX"), drive.File("M.MAP"));
        ASSERT_TRUE(report.Sound()) << testing::Problems(report);
        ASSERT_EQ(report.entries.size(), model.size());
        // Compares order as well as content, since the order decides which number the next insert
        // gets.
        EXPECT_EQ(report.freeRecords, freeStack);
        for (int probe = 0; probe < 30; ++probe) {
            int k = std::uniform_int_distribution<int>(1, c.keyNumbers)(random);
            std::string key = RandomKey();
            // The first entry of key number k at or after the key, and with it as prefix.
            auto at = model.lower_bound(ModelEntry(k, key, 0));
            // The search can run past the last entry of key number k into those of k + 1, which
            // must count as not found. Its record of 0 sorts before real ones, so among equal keys
            // with records 3 and 7 it lands on 3.
            bool some = at != model.end() && std::get<0>(*at) == k;
            Reply s = kit.Call("S\\" + std::to_string(k) + "\\1\\" + key);
            Reply g = kit.Call("G\\" + std::to_string(k) + "\\1\\" + key);
            // Tested before the not-found case, because an empty model also leaves nothing found
            // but calls for a different result.
            if (model.empty()) {
                EXPECT_EQ(s.result, R::kEmptyIndex);
                EXPECT_EQ(g.result, R::kEmptyIndex);
                continue;
            }
            if (!some) {
                EXPECT_EQ(s.result, R::kNotFoundEnd) << key;
                EXPECT_EQ(g.result, R::kNotFoundEnd) << key;
                continue;
            }
            const std::string& found = std::get<1>(*at);
            // S needs the whole key and G only a prefix: probing AB when the next entry is ABC
            // gives kNotFoundNext for S and kOk for G. With AC next, both give kNotFoundNext.
            EXPECT_EQ(s.result, found == key ? R::kOk : R::kNotFoundNext) << key;
            EXPECT_EQ(g.result, found.compare(0, key.size(), key) == 0 ? R::kOk : R::kNotFoundNext)
                << key;
            EXPECT_EQ(static_cast<std::uint32_t>(s.record), std::get<2>(*at)) << key;
            EXPECT_EQ(kit.FoundKey(s, c.keyLength), found) << key;
        }
    }

    // Declared before kit, which is built on it, and so destroyed after it.
    TempDir drive;
    KitOnDrive kit{drive};
    // The fixed seed makes a failure repeatable; an added or removed draw shifts all the later
    // ones.
    std::mt19937 random{20240517};
    Model model;
    std::map<std::uint32_t, std::vector<std::string>> keysOf;
    std::vector<std::uint32_t> freeStack;
};

TEST_P(IndexKitModel, GrowChurnAndShrinkToEmpty) {
    const ModelCase& c = GetParam();
    // Also used as a divisor below, so a row needs at least 8 records.
    const int batch = c.records / 8;
    std::uint32_t highest = 0;
    // Grow.
    for (int i = 0; i < c.records; ++i) {
        // A failed ASSERT leaves only the helper it is in; the wrapper makes it end the test too.
        ASSERT_NO_FATAL_FAILURE(Insert(++highest));
        if ((i + 1) % batch == 0) {
            ASSERT_NO_FATAL_FAILURE(Verify());
        }
    }
    EXPECT_GE(CheckIndex(drive.File("M.IDX"), drive.File("M.MAP")).depth, c.minDepth);
    // Churn: deletes with and without freeing, inserts taking freed numbers back.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < batch; ++i) {
            auto it = keysOf.begin();
            std::advance(it,
                         std::uniform_int_distribution<std::size_t>(0, keysOf.size() - 1)(random));
            // Of every three deletes the first keeps its record number out of reuse and the other
            // two free theirs.
            ASSERT_NO_FATAL_FAILURE(Delete(it->first, i % 3 != 0));
        }
        ASSERT_NO_FATAL_FAILURE(Verify());
        for (int i = 0; i < batch / 2; ++i) {
            // Freed numbers come back last in, first out: after freeing 12 and then 40, the next
            // insert gets 40.
            std::uint32_t expected = highest + 1;
            if (!freeStack.empty()) {
                expected = freeStack.back();
                freeStack.pop_back();
            } else {
                ++highest;
            }
            ASSERT_NO_FATAL_FAILURE(Insert(expected));
        }
        ASSERT_NO_FATAL_FAILURE(Verify());
    }
    // Shrink to empty in random order.
    std::vector<std::uint32_t> left;
    // The numbers are copied out first because Delete erases from keysOf.
    for (const auto& [record, keys] : keysOf) left.push_back(record);
    std::shuffle(left.begin(), left.end(), random);
    for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(Delete(left[i], true));
        if ((i + 1) % static_cast<std::size_t>(batch) == 0) {
            ASSERT_NO_FATAL_FAILURE(Verify());
        }
    }
    // The number of records left need not be a multiple of batch, so the loop may end without
    // having checked the empty index.
    ASSERT_NO_FATAL_FAILURE(Verify());
    for (int k = 1; k <= c.keyNumbers; ++k)
        EXPECT_EQ(kit.Call("F\\" + std::to_string(k) + "\\1").result, R::kEmptyIndex);
    IndexCheckReport report = CheckIndex(drive.File("M.IDX"), drive.File("M.MAP"));
    EXPECT_EQ(report.treeNodes, 1);  // the root alone, every other node on the free chain
    EXPECT_EQ(report.freeNodes, report.header.nodeCount - 1);
    // Growing again takes freed nodes and freed numbers first.
    for (int i = 0; i < batch; ++i) {
        std::uint32_t expected = freeStack.back();
        freeStack.pop_back();
        ASSERT_NO_FATAL_FAILURE(Insert(expected));
    }
    ASSERT_NO_FATAL_FAILURE(Verify());
    // One batch is far less than the tree once held, so the free chain must cover it and the file
    // gains no nodes.
    EXPECT_EQ(CheckIndex(drive.File("M.IDX"), drive.File("M.MAP")).header.nodeCount,
              report.header.nodeCount);
}

// In each row maxLength stays within keyLength. The names become part of the test names, so they
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, IndexKitModel,
                         ::testing::Values(ModelCase{"ThreeKeysOf10", 0, 10, 3, 4000, 3, 6, 3},
                                           ModelCase{"TwoKeysOf10Shared", 2, 10, 2, 2400, 4, 10, 2},
                                           ModelCase{"KeysOf120DeepTree", 0, 120, 1, 3000, 2, 12,
                                                     4},
                                           ModelCase{"OneByteKeysAllEqual", 0, 1, 2, 3200, 2, 1, 2},
                                           ModelCase{"KeysOf22", 2, 22, 1, 2000, 26, 22, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kw::indexkit
