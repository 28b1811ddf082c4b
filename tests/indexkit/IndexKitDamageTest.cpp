// Truncated, zero-filled and randomly damaged index files give error
// results, never a crash or a hang.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "IndexKitTestSupport.h"

namespace kw::indexkit {
namespace {
using namespace testing::names;

// Results a command may give on a damaged index (a changed header may well
// change the key numbers, key length or key type the commands are held to).
bool Allowed(int result) {
    switch (result) {
        case R::kWrongIntegerKey:
        case R::kGenericInteger:
        case R::kWrongKeyCount:
        case R::kBadCommand:
        case R::kKeyTooLarge:
        case R::kOk:
        case R::kNotFoundOnDelete:
        case R::kKeySpaceFull:
        case R::kEndOfKey:
        case R::kNotFoundNext:
        case R::kNotFoundEnd:
        case R::kEmptyIndex:
        case R::kDamaged:
        case R::kReadError:
            return true;
        default:
            return false;
    }
}

class IndexKitDamage : public ::testing::Test {
  protected:
    static constexpr int kRecords = 1500;

    void SetUp() override {
        KitOnDrive kit(drive);
        ASSERT_EQ(kit.Call("C\\F:GOOD.IDX\\10\\2\\A\\1").result, 0);
        std::mt19937 random(99);
        for (int i = 0; i < kRecords; ++i) {
            std::string k1 = "K" + std::to_string(random() % 100000);
            std::string k2 = "G" + std::to_string(i % 17);
            ASSERT_EQ(kit.Call("I\\1\\" + k1 + "\\" + k2).result, 0);
        }
        for (int r = 1; r <= 200; r += 3) {
            // Free a few records and nodes, so the chains are in the files too.
            Reply f = kit.Call("F\\1\\1");
            ASSERT_EQ(f.result, 0);
            std::string k1 = kit.FoundKey(f, 10);
            int record = f.record;
            // Find this record's second key by walking key number 2.
            Reply w = kit.Call("F\\2\\1");
            while (w.result == 0 && w.record != record)
                w = kit.Call("A\\2\\" + std::to_string(w.record) + "\\1\\" + kit.FoundKey(w, 10));
            ASSERT_EQ(w.result, 0);
            ASSERT_EQ(kit.Call("D\\" + std::to_string(record) + "\\Y\\1\\" + k1 + "\\" +
                               kit.FoundKey(w, 10))
                          .result,
                      0);
        }
        good = ReadAll(drive.File("GOOD.IDX"));
        goodMap = ReadAll(drive.File("GOOD.MAP"));
        IndexCheckReport report = CheckIndex(drive.File("GOOD.IDX"), drive.File("GOOD.MAP"));
        ASSERT_TRUE(report.Sound());
        ASSERT_GT(report.freeNodes, 0);
        goodEntries = static_cast<int>(report.entries.size()) / 2;
    }

    // Opens the damaged copy and works on it. Returns the number of entries
    // a full walk of key number 1 saw and whether it ended with an error.
    struct Outcome {
        int openResult = 0;
        int walked = 0;
        int walkEnd = 0;
    };
    Outcome Exercise(const Bytes& nodes, const Bytes& map, int mode, std::mt19937& random) {
        WriteAll(drive.File("BAD.IDX"), nodes);
        WriteAll(drive.File("BAD.MAP"), map);
        KitOnDrive kit(drive);
        Outcome out;
        EXPECT_EQ(kit.Call("Y\\" + std::to_string(mode)).result, 0);
        out.openResult = kit.Call("O\\F:BAD.IDX\\1").result;
        if (out.openResult != 0) return out;
        Reply r = kit.Call("F\\1\\1");
        // Every step returns an entry strictly after the one before, so a
        // walk ends; bound it all the same.
        while (r.result == 0 && out.walked <= 4 * kRecords) {
            ++out.walked;
            r = kit.Call("A\\1\\" + std::to_string(r.record) + "\\1\\" + kit.FoundKey(r, 10));
        }
        EXPECT_LE(out.walked, 4 * kRecords);
        out.walkEnd = r.result;
        EXPECT_TRUE(Allowed(r.result)) << r.result;
        for (int i = 0; i < 20; ++i) {
            std::string key = "K" + std::to_string(random() % 100000);
            const std::string commands[] = {
                "S\\1\\1\\" + key, "G\\2\\1\\G1", "F\\2\\1",
                "I\\1\\" + key + "\\G" + std::to_string(i),
                "D\\" + std::to_string(random() % kRecords + 1) + "\\Y\\1\\" + key + "\\G3"};
            for (const std::string& c : commands) {
                int result = kit.Call(c).result;
                EXPECT_TRUE(Allowed(result)) << c << " gave " << result;
            }
        }
        // The checker reads whatever is there.
        (void)CheckIndex(drive.File("BAD.IDX"), drive.File("BAD.MAP"));
        return out;
    }

    TempDir drive;
    Bytes good, goodMap;
    int goodEntries = 0;  // entries of key number 1
};

TEST_F(IndexKitDamage, TruncatedFiles) {
    std::mt19937 random(1);
    ASSERT_GT(good.size(), 4u * 1024);
    const std::size_t nodeCuts[] = {
        0, 100, 1024, 1500, good.size() / 2, good.size() - 1024, good.size() - 1};
    for (std::size_t cut : nodeCuts) {
        for (int mode : {0, 2}) {
            Outcome o = Exercise(Bytes(good.begin(), good.begin() + static_cast<long>(cut)),
                                 goodMap, mode, random);
            // A walk visits every tree node: it either runs into the missing
            // part or the cut took free nodes only.
            bool failed = o.openResult != 0 || (o.walkEnd != 0 && o.walkEnd != R::kEndOfKey);
            EXPECT_TRUE(failed || o.walked == goodEntries)
                << "cut at " << cut << ": walk of " << o.walked << " ended with " << o.walkEnd;
            EXPECT_TRUE(!CheckIndex(drive.File("BAD.IDX"), drive.File("BAD.MAP")).Sound());
        }
    }
    for (std::size_t cut : {std::size_t{0}, std::size_t{60}, std::size_t{127}}) {
        Outcome o = Exercise(good, Bytes(goodMap.begin(), goodMap.begin() + static_cast<long>(cut)),
                             0, random);
        EXPECT_EQ(o.openResult, R::kReadError) << cut;
    }
    // The header counts free records the file does not hold: the insert that
    // would take one fails, the rest works.
    Bytes shortStack(goodMap.begin(), goodMap.begin() + 130);
    WriteAll(drive.File("BAD.IDX"), good);
    WriteAll(drive.File("BAD.MAP"), shortStack);
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("O\\F:BAD.IDX\\1").result, 0);
    EXPECT_EQ(kit.Call("I\\1\\NEW\\KEY").result, R::kReadError);
    EXPECT_EQ(kit.Call("F\\1\\1").result, 0);
}

TEST_F(IndexKitDamage, ZeroFilledFiles) {
    std::mt19937 random(2);
    for (int mode : {0, 2}) {
        Outcome o = Exercise(Bytes(good.size(), 0), goodMap, mode, random);
        EXPECT_EQ(o.openResult, 0);
        EXPECT_EQ(o.walkEnd, R::kDamaged);
        EXPECT_EQ(o.walked, 0);
        o = Exercise(good, Bytes(goodMap.size(), 0), mode, random);
        EXPECT_EQ(o.openResult, R::kDamaged);
    }
    // One node in the middle zeroed.
    Bytes holed = good;
    std::fill(holed.begin() + 3 * 1024, holed.begin() + 4 * 1024, 0);
    Outcome o = Exercise(holed, goodMap, 0, random);
    EXPECT_EQ(o.openResult, 0);
    EXPECT_TRUE(o.walkEnd == R::kDamaged) << o.walkEnd;
}

TEST_F(IndexKitDamage, RandomDamage) {
    std::mt19937 random(3);
    int unsound = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes nodes = good, map = goodMap;
        int hits = std::uniform_int_distribution<int>(1, 24)(random);
        for (int h = 0; h < hits; ++h) {
            bool inHeader = random() % 6 == 0;
            Bytes& target = inHeader ? map : nodes;
            std::size_t at = inHeader ? random() % 24 : random() % target.size();
            target[at] = static_cast<std::uint8_t>(random());
        }
        if (round % 10 == 0) nodes.resize(random() % nodes.size());
        bool soundBefore = [&] {
            WriteAll(drive.File("BAD.IDX"), nodes);
            WriteAll(drive.File("BAD.MAP"), map);
            return CheckIndex(drive.File("BAD.IDX"), drive.File("BAD.MAP")).Sound();
        }();
        if (!soundBefore) ++unsound;
        Exercise(nodes, map, round % 2 == 0 ? 0 : 2, random);
    }
    // Most damage is seen by the checker (some bytes, such as unused ones, do not matter).
    EXPECT_GT(unsound, 150);
}

}  // namespace
}  // namespace kw::indexkit

namespace kw::indexkit {
namespace {

// A free-record stack naming a number above 65535 (a header whose highest
// record is as damaged) must not hand out that number cut to 16 bits: the
// caller would write the new data record over another one.
TEST(IndexKitDamagedStack, RecordAbove65535IsDamageNotAWrappedNumber) {
    test::TempDir drive;
    {
        KitOnDrive kit(drive);
        ASSERT_EQ(kit.Call("C\\F:STK.IDX\\4\\1\\A\\1").result, 0);
        ASSERT_EQ(kit.Call("I\\1\\AA").record, 1);
        ASSERT_EQ(kit.Call("I\\1\\BB").record, 2);
        ASSERT_EQ(kit.Call("D\\2\\Y\\1\\BB").result, 0);  // 2 on the stack
    }
    struct Case {
        std::uint32_t highest;
        std::uint32_t stacked;
        int result;
        int record;
    } cases[] = {
        {2, 2, R::kOk, 2},                   // sound: the freed number comes back
        {100000, 70000, R::kDamaged, 0},     // 70000 would wrap to 4464
        {0x10001, 0x10001, R::kDamaged, 0},  // would wrap to 1, a record in use
    };
    const Bytes nodes = ReadAll(drive.File("STK.IDX"));
    Bytes map = ReadAll(drive.File("STK.MAP"));
    ASSERT_EQ(map.size(), 132u);
    for (const Case& c : cases) {
        PutLe32(map.data() + 1, c.highest);
        PutLe32(map.data() + 128, c.stacked);
        WriteAll(drive.File("STK.IDX"), nodes);
        WriteAll(drive.File("STK.MAP"), map);
        KitOnDrive kit(drive);
        ASSERT_EQ(kit.Call("O\\F:STK.IDX\\1").result, 0);
        Reply r = kit.Call("I\\1\\CC");
        EXPECT_EQ(r.result, c.result) << c.stacked;
        EXPECT_EQ(r.record, c.record) << c.stacked;
        if (c.result != R::kOk) {
            // Nothing was written.
            EXPECT_EQ(ReadAll(drive.File("STK.IDX")), nodes) << c.stacked;
            EXPECT_EQ(ReadAll(drive.File("STK.MAP")), map) << c.stacked;
        }
    }
}

}  // namespace
}  // namespace kw::indexkit
