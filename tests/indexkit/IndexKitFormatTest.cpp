// The bytes of a new index and of its nodes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "IndexKitTestSupport.h"
#include "indexkit/IndexKitFormat.h"

namespace kw::indexkit {
namespace {
using test::TempDir;
using testing::KitOnDrive;

// Reads the whole file as raw bytes. A file that can't be opened gives an empty vector, which the
// size checks in the tests then catch.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One create command and the values its bytes must show. keyLength is the length in effect, not
// the one in the command: the integer case asks for 10 and gets 2. keyFieldLength is one more than
// that, so 10 gives 11 and 2 gives 3.
struct NewIndexCase {
    std::string command;  // the "C" command, file number 1
    int keyLength;
    int keyNumbers;
    char keyType;
    int keyFieldLength;
    int halfCapacity;
};

class NewIndexBytes : public ::testing::TestWithParam<NewIndexCase> {};

// Builds both expected files from zeros and sets just the bytes that should differ, so a stray
// value anywhere in the 128 header bytes or the 1024 node bytes fails as well.
TEST_P(NewIndexBytes, HeaderAndRootAreAsDescribed) {
    const NewIndexCase& c = GetParam();
    TempDir drive;
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call(c.command).result, 0);
    std::vector<std::uint8_t> map = FileBytes(drive.File("NEW.MAP"));
    std::vector<std::uint8_t> idx = FileBytes(drive.File("NEW.IDX"));
    ASSERT_EQ(map.size(), 128u);
    ASSERT_EQ(idx.size(), 1024u);

    std::vector<std::uint8_t> header(128, 0);
    header[0] = static_cast<std::uint8_t>(c.keyFieldLength);
    header[9] = 1;  // root node 1
    // For keys of 10 bytes an entry takes 10 + 7 = 17 bytes, and half of the 1019 bytes after the
    // node's count and links is 509, so 509 div 17 = 29.
    header[11] = static_cast<std::uint8_t>(c.halfCapacity);
    header[12] = static_cast<std::uint8_t>(c.keyNumbers);
    header[13] = 1;
    header[14] = static_cast<std::uint8_t>(c.keyType);
    header[16] = 1;  // one node
    EXPECT_EQ(map, header);

    // The root: one entry, its own number 1, no children; the closing entry
    // (key number = key numbers + 1, zero key, record 0, child 0).
    std::vector<std::uint8_t> root(1024, 0);
    root[0] = 1;
    root[1] = 1;
    // The closing entry starts right after the five leading bytes. Its key number must fit in one
    // byte: the case with 254 key numbers gives 255, the highest value possible.
    root[5] = static_cast<std::uint8_t>(c.keyNumbers + 1);
    EXPECT_EQ(idx, root);
    // Ties the computed capacity to the same literal that header byte 11 was compared with, so
    // formula and file can't drift apart.
    EXPECT_EQ(IndexGeometry{c.keyLength}.HalfCapacity(), c.halfCapacity);
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, NewIndexBytes,
                         ::testing::Values(
                             // ((1024 - 5) div 2) div (key length + 7)
                             NewIndexCase{"C\\F:NEW.IDX\\10\\2\\A\\1", 10, 2, 'A', 11, 29},
                             NewIndexCase{"C\\F:NEW.IDX\\20\\3\\A\\1", 20, 3, 'A', 21, 18},
                             NewIndexCase{"C\\F:NEW.IDX\\22\\1\\A\\1", 22, 1, 'A', 23, 17},
                             NewIndexCase{"C\\F:NEW.IDX\\120\\1\\A\\1", 120, 1, 'A', 121, 4},
                             NewIndexCase{"C\\F:NEW.IDX\\1\\254\\A\\1", 1, 254, 'A', 2, 63},
                             // Integer keys are two bytes whatever length is given.
                             NewIndexCase{"C\\F:NEW.IDX\\10\\1\\I\\1", 2, 1, 'I', 3, 56}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the command with its backslashes can't serve. The
                             // first case becomes TextKeysOf10Times2.
                             const NewIndexCase& c = info.param;
                             return std::string(c.keyType == 'I' ? "Integer" : "Text") + "KeysOf" +
                                    std::to_string(c.keyLength) + "Times" +
                                    std::to_string(c.keyNumbers);
                         });

// "BB" goes in first and gets record 1, yet "A" with record 2 must stand before it: entries lie in
// key order, not in order of arrival. Short keys are filled up with zero bytes.
TEST(IndexKitFormat, EntriesAndNodeAfterInserts) {
    TempDir drive;
    KitOnDrive kit(drive);
    ASSERT_EQ(kit.Call("C\\F:NEW.IDX\\4\\1\\A\\1").result, 0);
    ASSERT_EQ(kit.Call("I\\1\\BB").record, 1);
    ASSERT_EQ(kit.Call("I\\1\\A").record, 2);
    std::vector<std::uint8_t> idx = FileBytes(drive.File("NEW.IDX"));
    std::vector<std::uint8_t> map = FileBytes(drive.File("NEW.MAP"));
    // Entry length 11: key number, 4 key bytes, record most significant first, child.
    const std::vector<std::uint8_t> expected = {
        3, 1,   0,   0, 0,                     // count, own number, last child
        1, 'A', 0,   0, 0, 0, 0, 0, 2, 0, 0,   // key 1 "A", record 2
        1, 'B', 'B', 0, 0, 0, 0, 0, 1, 0, 0,   // key 1 "BB", record 1
        2, 0,   0,   0, 0, 0, 0, 0, 0, 0, 0};  // the closing entry
    // Five leading bytes and three entries of 4 + 7 = 11 bytes make 38. The count of 3 includes
    // the closing entry.
    EXPECT_EQ(std::vector<std::uint8_t>(idx.begin(), idx.begin() + 38), expected);
    EXPECT_EQ(map[1], 2);  // highest record number, low byte first
    EXPECT_EQ(map[2], 0);
}

// Index entries use this order, while the numbers in the header are stored low byte first; mixing
// the two up would still round-trip, so single bytes are checked.
TEST(IndexKitFormat, RecordNumbersAreStoredMostSignificantFirst) {
    std::uint8_t b[4];
    PutBe32(b, 0x01020304);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[3], 4);
    EXPECT_EQ(GetBe32(b), 0x01020304u);
}

// The values have a different byte in each place looked at, so a swapped order or a shifted field
// shows. They also agree with each other: root 7 and first free node 2571 both lie within the 3074
// nodes.
TEST(IndexKitFormat, HeaderRoundTrip) {
    IndexHeader h = IndexHeader::ForNew(22, 1, 'A');
    h.highestRecord = 0x12345678;
    h.freeRecords = 3;
    h.nodeCount = 0x0C02;
    h.firstFreeNode = 0x0A0B;
    h.root = 7;
    auto bytes = h.Serialize();
    EXPECT_EQ(bytes[1], 0x78);
    EXPECT_EQ(bytes[4], 0x12);
    EXPECT_EQ(bytes[16], 0x02);
    EXPECT_EQ(bytes[18], 0x0B);
    IndexHeader back = IndexHeader::Parse(bytes.data());
    EXPECT_EQ(back.Serialize(), bytes);
    EXPECT_EQ(back.Problem(), "");
}

// The extension is replaced whole, even when it is shorter than three letters, and added when
// there is none. A dot in a directory name does not start an extension.
TEST(IndexKitFormat, MapNameKeepsTheCaseOfTheExtension) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"F:CUST.IDX", "F:CUST.MAP"}, {"Kwc3.Idx", "Kwc3.Map"},
        {"f:kwc3.idx", "f:kwc3.map"}, {"F:NOEXT", "F:NOEXT.MAP"},
        {"F:A.I", "F:A.MAP"},         {"F:DIR.X\\NAME", "F:DIR.X\\NAME.MAP"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(MapNameFor(in), out) << in;
}

}  // namespace
}  // namespace kw::indexkit
