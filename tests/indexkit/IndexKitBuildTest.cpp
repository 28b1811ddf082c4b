// The bottom-up build of a new index: for trees of one node to several
// levels, with long and integer keys, the index is sound, holds exactly the
// entries given and the free-record stack, keeps every node but the root
// between half and the most the kit leaves in a node, and takes the kit's
// own inserts and deletes afterwards. Entries the index cannot hold are
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "IndexKitTestSupport.h"
#include "indexkit/IndexKitBuild.h"
#include "indexkit/IndexKitFormat.h"

namespace kw::indexkit {
namespace {
using namespace testing::names;

struct BuildCase {
    const char* name;
    char keyType;
    int keyLength;
    int keyNumbers;
    int records;
    int depth;  // the levels the built tree has
};

// Entries per node: with 20-byte keys at most 36; with 120-byte keys 8;
// with integer keys 112. Every tenth record is free: 38 records give 35
// entries, which with the closing entry fill one node.
const BuildCase kCases[] = {
    {"no records", 'A', 10, 1, 0, 1},
    {"one leaf, full with the closing entry", 'A', 20, 1, 38, 1},
    {"one entry more than a leaf holds", 'A', 20, 1, 39, 2},
    {"two key numbers, three levels", 'A', 20, 2, 4000, 3},
    {"long keys, a deep tree", 'A', 120, 1, 700, 4},
    {"integer keys", 'I', 2, 1, 9000, 2},
};

class IndexKitBuild : public ::testing::TestWithParam<BuildCase> {
  protected:
    std::string RandomKey() {
        const BuildCase& c = GetParam();
        if (c.keyType == 'I')
            return std::to_string(std::uniform_int_distribution<int>(0, 65535)(random));
        const int length = std::uniform_int_distribution<int>(1, c.keyLength)(random);
        std::string key;
        // Few letters: many keys alike, told apart by their record numbers.
        for (int i = 0; i < length; ++i)
            key += static_cast<char>('A' + std::uniform_int_distribution<int>(0, 3)(random));
        return key;
    }

    // A key as the checker lists it: integer keys as their two bytes, most
    // significant first, without trailing zero bytes.
    std::string Stored(const std::string& key) const {
        if (GetParam().keyType != 'I') return key;
        const unsigned v = static_cast<unsigned>(std::stoul(key));
        std::string bytes{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
        while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
        return bytes;
    }

    // Every record but every tenth, which holds nothing and goes on the free stack.
    int Build() {
        const BuildCase& c = GetParam();
        shape.keyType = c.keyType;
        shape.keyLength = c.keyLength;
        shape.keyNumbers = c.keyNumbers;
        shape.highestRecord = static_cast<std::uint32_t>(c.records);
        std::vector<BuildEntry> entries;
        for (int n = 1; n <= c.records; ++n) {
            if (n % 10 == 0) {
                shape.freeRecords.insert(shape.freeRecords.begin(), static_cast<std::uint32_t>(n));
                continue;
            }
            for (int k = 1; k <= c.keyNumbers; ++k) {
                std::string key = RandomKey();
                entries.push_back({k, key, static_cast<std::uint32_t>(n)});
                model.emplace(k, Stored(key), n);
                keysOf[static_cast<std::uint32_t>(n)].push_back(key);
            }
        }
        std::shuffle(entries.begin(), entries.end(), random);
        return BuildIndex(drive.File("B.IDX"), drive.File("B.MAP"), shape, entries, {});
    }

    void ExpectModel(KitOnDrive& kit) {
        const BuildCase& c = GetParam();
        const IndexCheckReport report = CheckIndex(drive.File("B.IDX"), drive.File("B.MAP"));
        ASSERT_TRUE(report.Sound()) << testing::Problems(report);
        Model got;
        for (const IndexEntry& e : report.entries) got.emplace(e.keyNo, e.key, e.record);
        EXPECT_EQ(got, model);
        EXPECT_EQ(report.entries.size(), model.size());
        if (c.keyType == 'I') return;  // a walk's found key loses the zero bytes of a number
        for (int k = 1; k <= c.keyNumbers; ++k)
            ASSERT_EQ(testing::WalkKeyNumber(kit, k, 1, c.keyLength),
                      testing::ModelKeyNumber(model, k))
                << "key number " << k;
    }

    TempDir drive;
    std::mt19937 random{20261229};
    IndexBuildSpec shape;
    Model model;
    std::map<std::uint32_t, std::vector<std::string>> keysOf;
};

TEST_P(IndexKitBuild, SoundFilledAndWorkedOnByTheKit) {
    const BuildCase& c = GetParam();
    ASSERT_EQ(Build(), R::kOk);

    const IndexCheckReport report = CheckIndex(drive.File("B.IDX"), drive.File("B.MAP"));
    ASSERT_TRUE(report.Sound()) << testing::Problems(report);
    EXPECT_EQ(report.depth, c.depth);
    EXPECT_EQ(report.freeRecords, shape.freeRecords);
    EXPECT_EQ(report.header.highestRecord, shape.highestRecord);
    EXPECT_EQ(report.freeNodes, 0);
    EXPECT_EQ(report.treeNodes, report.header.nodeCount);
    // The root last, every other node between half and the most the kit keeps.
    EXPECT_EQ(report.header.root, report.header.nodeCount);
    const IndexGeometry g = report.header.Geometry();
    const std::string nodes = drive.Read("B.IDX");
    ASSERT_EQ(nodes.size(), std::size_t{report.header.nodeCount} * kNodeSize);
    for (unsigned n = 1; n < report.header.nodeCount; ++n) {
        const int count = static_cast<unsigned char>(nodes[(n - 1) * kNodeSize]);
        EXPECT_GE(count, g.HalfCapacity()) << "node " << n;
        EXPECT_LE(count, g.MaxEntries()) << "node " << n;
    }
    EXPECT_EQ(drive.Read("B.MAP").size(), kHeaderSize + shape.freeRecords.size() * kStackEntrySize);

    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("Y\\2").result, 0);
    ASSERT_EQ(kit.Call("O\\F:B.IDX\\1").result, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectModel(kit));
    // The kit's inserts take the free records, lowest first, then new ones;
    // its deletes merge and borrow among the built nodes.
    std::vector<std::uint32_t> stack = shape.freeRecords;
    for (int i = 0; i < 60; ++i) {
        std::string command = "I\\1";
        std::vector<std::string> keys;
        for (int k = 1; k <= c.keyNumbers; ++k) keys.push_back(RandomKey());
        for (const std::string& key : keys) command += "\\" + key;
        const Reply r = kit.Call(command);
        ASSERT_EQ(r.result, 0) << command;
        const std::uint32_t want = stack.empty() ? ++shape.highestRecord : stack.back();
        if (!stack.empty()) stack.pop_back();
        ASSERT_EQ(static_cast<std::uint32_t>(r.record), want);
        for (int k = 1; k <= c.keyNumbers; ++k)
            model.emplace(k, Stored(keys[static_cast<std::size_t>(k - 1)]), r.record);
        keysOf[want] = keys;
    }
    for (int i = 0; i < static_cast<int>(keysOf.size()) / 2; ++i) {
        auto it = keysOf.begin();
        std::advance(it, std::uniform_int_distribution<std::size_t>(0, keysOf.size() - 1)(random));
        std::string command = "D\\" + std::to_string(it->first) + "\\N\\1";
        for (const std::string& key : it->second) command += "\\" + key;
        ASSERT_EQ(kit.Call(command).result, 0) << command;
        for (std::size_t k = 0; k < it->second.size(); ++k)
            model.erase(ModelEntry(static_cast<int>(k) + 1, Stored(it->second[k]), it->first));
        keysOf.erase(it);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectModel(kit));
}

INSTANTIATE_TEST_SUITE_P(Trees, IndexKitBuild, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BuildCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(IndexKitBuildRefusals, EntriesTheIndexCannotHold) {
    const struct {
        const char* what;
        char keyType;
        std::vector<BuildEntry> entries;
        std::vector<std::uint32_t> freeRecords;
        int result;
    } cases[] = {
        {"the same entry twice", 'A', {{1, "SMITH", 1}, {1, "SMITH", 1}}, {}, R::kBadCommand},
        {"a key longer than the key length", 'A', {{1, "ABCDEFGHIJK", 1}}, {}, R::kKeyTooLarge},
        {"an integer key that is no number", 'I', {{1, "12A", 1}}, {}, R::kWrongIntegerKey},
        {"an integer key above 65535", 'I', {{1, "65536", 1}}, {}, R::kWrongIntegerKey},
        {"key number 0", 'A', {{0, "SMITH", 1}}, {}, R::kBadCommand},
        {"a key number beyond the index's", 'A', {{3, "SMITH", 1}}, {}, R::kBadCommand},
        {"record 0", 'A', {{1, "SMITH", 0}}, {}, R::kBadCommand},
        {"a record above the highest", 'A', {{1, "SMITH", 6}}, {}, R::kBadCommand},
        {"a free record above the highest", 'A', {{1, "SMITH", 1}}, {6}, R::kBadCommand},
        {"one record under both key numbers", 'A', {{2, "SMITH", 1}, {1, "SMITH", 1}}, {5}, R::kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir drive;
        IndexBuildSpec shape;
        shape.keyType = c.keyType;
        shape.keyLength = 10;
        shape.keyNumbers = 2;
        shape.highestRecord = 5;
        shape.freeRecords = c.freeRecords;
        EXPECT_EQ(BuildIndex(drive.File("B.IDX"), drive.File("B.MAP"), shape, c.entries, {}),
                  c.result);
        if (c.result == R::kOk) {
            EXPECT_TRUE(CheckIndex(drive.File("B.IDX"), drive.File("B.MAP")).Sound());
        }
    }
}

}  // namespace
}  // namespace kw::indexkit
