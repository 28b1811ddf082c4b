// The checker names what is wrong with an index; kwidx reports it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "IndexKitTestSupport.h"

namespace kw::indexkit {
namespace {
using namespace testing::names;

// An index of two levels: keys of 4 bytes (entry length 11, 92 to a node
// before it splits), with a freed record and a freed node.
class IndexCheck : public ::testing::Test {
  public:
    // Every test starts from this index, so the asserts at the end pin down the shape that the
    // faults rely on. A fatal failure here keeps the test body from running.
    void SetUp() override {
        KitOnDrive kit(drive);
        ASSERT_EQ(kit.Call("C\\F:C.IDX\\4\\1\\A\\1").result, 0);
        for (int i = 0; i < 400; ++i) {
            char key[8];
            std::snprintf(key, sizeof key, "%04d", i);
            // A new index hands out records in order, so key "0000" gets record 1 and "0399" gets
            // 400. The deletes below work out the record from the key in the same way.
            ASSERT_EQ(kit.Call(std::string("I\\1\\") + key).record, i + 1);
        }
        // These 250 deletes free records 400 down to 151. The 150 entries left are still more than
        // the 92 one node holds, so the tree keeps its two levels.
        for (int i = 399; i >= 150; --i) {
            char key[8];
            std::snprintf(key, sizeof key, "%04d", i);
            ASSERT_EQ(kit.Call("D\\" + std::to_string(i + 1) + "\\Y\\1\\" + key).result, 0);
        }
        nodes = ReadAll(drive.File("C.IDX"));
        map = ReadAll(drive.File("C.MAP"));
        IndexCheckReport report = Check(nodes, map);
        ASSERT_TRUE(report.Sound()) << testing::Problems(report);
        ASSERT_EQ(report.depth, 2);
        ASSERT_GT(report.freeNodes, 0);
        ASSERT_EQ(report.freeRecords.size(), 250u);
        ASSERT_EQ(report.entries.size(), 150u);
    }
    // Writes to X.IDX and X.MAP, so the C files stay as SetUp left them. The X files remain on the
    // drive, where a tool can be run on them afterwards.
    IndexCheckReport Check(const Bytes& n, const Bytes& m) {
        WriteAll(drive.File("X.IDX"), n);
        WriteAll(drive.File("X.MAP"), m);
        return CheckIndex(drive.File("X.IDX"), drive.File("X.MAP"));
    }
    // Reads the fixture's own map, not the copy a fault is altering, so a fault finds the true
    // root.
    std::uint16_t Root() const { return static_cast<std::uint16_t>(map[9] | (map[10] << 8)); }
    // Nodes are 1024 bytes and numbered from 1: node 3 starts at byte 2048.
    std::uint8_t* Node(Bytes& b, int n) { return b.data() + (n - 1) * 1024; }
    // Gives a leaf only while the tree has two levels, as SetUp asserts; in a deeper tree this
    // child would be an inner node.
    int FirstLeaf() {
        // The child of the root's first entry.
        const std::uint8_t* root = Node(nodes, Root());
        return root[5 + 9] | (root[5 + 10] << 8);
    }

    TempDir drive;
    Bytes nodes, map;
};

struct Fault {
    const char* name;
    void (*apply)(IndexCheck& t, Bytes& nodes, Bytes& map);
    const char* expected;  // part of a problem text
};

TEST_F(IndexCheck, NamesEachFault) {
    // Offsets used in the map, low byte first: highest record at 1, free-record count at 5, root
    // at 9, node count at 16, first free node at 18, and the stack of freed records from 128, four
    // bytes each. Record 400 is 0x190, so lowering the highest record to 100 has to clear byte 2
    // as well.
    const Fault faults[] = {
        {"swapped keys",
         [](IndexCheck& t, Bytes& n, Bytes&) {
             std::uint8_t* leaf = t.Node(n, t.FirstLeaf());
             // Swaps just the four key bytes; the second entry starts at 5 + 11 = 16. Records and
             // child numbers stay in place, so only the order is wrong.
             std::swap_ranges(leaf + 5 + 1, leaf + 5 + 5, leaf + 16 + 1);
         },
         "out of order"},
        {"child named twice",
         [](IndexCheck& t, Bytes& n, Bytes&) {
             std::uint8_t* root = t.Node(n, t.Root());
             // Bytes 3 and 4 name the child after the last entry. Here they are made to name the
             // first entry's child too.
             root[3] = root[5 + 9];
             root[4] = root[5 + 10];
         },
         "reached twice"},
        {"wrong own number",
         [](IndexCheck& t, Bytes& n, Bytes&) { t.Node(n, t.FirstLeaf())[1] ^= 0x40; },
         "holds the number"},
        {"free chain in a circle",
         [](IndexCheck& t, Bytes& n, Bytes& m) {
             int first = m[18] | (m[19] << 8);
             // A free node's first two bytes name the next free one, so this node now follows
             // itself.
             t.Node(n, first)[0] = m[18];
             t.Node(n, first)[1] = m[19];
         },
         "circle"},
        {"free record in use", [](IndexCheck&, Bytes&, Bytes& m) { m[128] = 1, m[129] = 0; },
         "free and in use"},
        {"free record twice",
         [](IndexCheck&, Bytes&, Bytes& m) {
             std::copy(m.begin() + 128, m.begin() + 132, m.begin() + 132);
         },
         "twice"},
        {"stack count beyond the file", [](IndexCheck&, Bytes&, Bytes& m) { m[5] = 255; },
         "ends before"},
        {"node lost", [](IndexCheck&, Bytes&, Bytes& m) { m[18] = 0, m[19] = 0; },
         "neither in the tree nor free"},
        {"closing entry gone",
         [](IndexCheck& t, Bytes& n, Bytes&) {
             // The last leaf loses its last entry, the closing one.
             std::uint8_t* root = t.Node(n, t.Root());
             std::uint8_t* leaf = t.Node(n, root[3] | (root[4] << 8));
             // Byte 0 counts the entries, so lowering it drops the last one without moving any
             // bytes.
             --leaf[0];
         },
         "closing entry"},
        {"header byte 13", [](IndexCheck&, Bytes&, Bytes& m) { m[13] = 0; }, "byte 13"},
        {"half capacity", [](IndexCheck&, Bytes&, Bytes& m) { m[11] = 40; }, "half-node capacity"},
        {"node count beyond the file", [](IndexCheck&, Bytes&, Bytes& m) { m[16] += 5; },
         "whole nodes"},
        {"record beyond the highest", [](IndexCheck&, Bytes&, Bytes& m) { m[1] = 100, m[2] = 0; },
         "highest handed out"},
    };
    for (const Fault& f : faults) {
        // Fresh copies for each fault, so that no fault can be reported because of an earlier one.
        Bytes n = nodes, m = map;
        f.apply(*this, n, m);
        IndexCheckReport report = Check(n, m);
        EXPECT_FALSE(report.Sound()) << f.name;
        EXPECT_NE(testing::Problems(report).find(f.expected), std::string::npos)
            << f.name << ":\n"
            << testing::Problems(report);
    }
}

TEST_F(IndexCheck, KwidxChecksAndDumps) {
    using testing::RunTool;
    const std::string tool = std::string(KW_BIN_DIR) + "/kwidx ";
    auto [sound, text] = RunTool(tool + "check " + drive.File("C.IDX"));
    EXPECT_EQ(sound, 0);
    EXPECT_NE(text.find("sound: 150 entries"), std::string::npos) << text;

    auto [dumped, listing] = RunTool(tool + "dump " + drive.File("C.IDX") + " 1");
    EXPECT_EQ(dumped, 0);
    // Two lines of key number, key and record, nine characters each.
    EXPECT_EQ(listing.substr(0, 18), "1\t0000\t1\n1\t0001\t2\n");
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 150);

    Bytes m = map;
    m[13] = 7;
    // Called for the files it writes, not for its report.
    Check(nodes, m);
    auto [bad, report] = RunTool(tool + "check " + drive.File("X.IDX") + " 2>&1");
    EXPECT_EQ(bad, 1);
    EXPECT_NE(report.find("byte 13 is 7"), std::string::npos) << report;
    EXPECT_EQ(RunTool(tool + "frobnicate x 2>/dev/null").first, 2);
}

}  // namespace
}  // namespace kw::indexkit
