#pragma once
// The bytes of an index: the 128-byte header of the MAP file with the
// free-record stack after it, and the 1024-byte nodes of the IDX file.
//
// Node: byte 0 the entry count, bytes 1-2 the node's own number, bytes 3-4
// the child for entries after the last entry, entries from byte 5. Entry:
// key number (1 byte), key (key length bytes, zero padded), record number
// (4 bytes, most significant first), child node (2 bytes, low byte first).
// Entries sort by their first key length + 5 bytes as unsigned bytes. An
// entry's child holds the entries that sort before it and after the entry
// before it; in a leaf every child is 0.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kw::indexkit {

constexpr int kNodeSize = 1024;
constexpr int kNodeEntriesAt = 5;
constexpr int kHeaderSize = 128;
constexpr int kStackEntrySize = 4;
constexpr int kMaxDepth = 7;
constexpr int kMaxKeyLength = 120;
constexpr int kMaxKeyNumbers = 254;  // the closing entry's key number must fit its byte

using NodeBytes = std::array<std::uint8_t, kNodeSize>;

inline std::uint16_t GetLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void PutLe16(std::uint8_t* p, unsigned v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
inline std::uint32_t GetLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}
inline std::uint32_t GetBe32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
inline void PutBe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * (3 - i))) & 0xFF);
}

// The fixed facts of an index that follow from its key length.
struct IndexGeometry {
    int keyLength = 0;  // bytes of the key itself
    int EntryLength() const { return keyLength + 7; }
    // The bytes that order entries: key number, key, record number.
    int SortLength() const { return keyLength + 5; }
    int HalfCapacity() const { return ((kNodeSize - kNodeEntriesAt) / 2) / EntryLength(); }
    // The most entries a node can physically hold.
    int PhysicalCapacity() const { return (kNodeSize - kNodeEntriesAt) / EntryLength(); }
    // The most entries this kit leaves in a node before splitting it.
    int MaxEntries() const { return 2 * HalfCapacity(); }
};

// Byte 24 of the header, among its unused bytes: set on the header file of
// an index that new files are put in place of, by the program that puts them
// there, under the index lock before its swap. A workstation that finds it
// set looks whether other files now stand at the index's paths and, if so,
// opens them; every header the kit writes has it clear.
constexpr int kReplacedMarkAt = 24;

// The 128-byte header of the MAP file.
struct IndexHeader {
    int keyFieldLength = 0;           // byte 0: 1 + key length (3 for integer keys)
    std::uint32_t highestRecord = 0;  // bytes 1-4
    std::uint32_t freeRecords = 0;    // bytes 5-8: entries on the free-record stack
    std::uint16_t root = 0;           // bytes 9-10
    int halfCapacity = 0;             // byte 11
    int keyNumbers = 0;               // byte 12
    int byte13 = 1;                   // byte 13: always 1
    char keyType = 'A';               // byte 14: 'A' characters, 'I' 16-bit integers
    int byte15 = 0;                   // byte 15: always 0
    std::uint16_t nodeCount = 0;      // bytes 16-17
    std::uint16_t firstFreeNode = 0;  // bytes 18-19
    // Bytes 20-23, in the header's unused bytes: how many commands have
    // changed the index (wrapping), counted by every command that writes, so
    // that the header changes with every change and is written first.
    std::uint32_t commitCount = 0;

    IndexGeometry Geometry() const { return IndexGeometry{keyFieldLength - 1}; }
    int ClosingKeyNumber() const { return keyNumbers + 1; }

    static IndexHeader Parse(const std::uint8_t* bytes);
    std::array<std::uint8_t, kHeaderSize> Serialize() const;
    // The header of a new index (one node, the root).
    static IndexHeader ForNew(int keyLength, int keyNumbers, char keyType);
    // Empty when the header can be worked with, else what is wrong with it.
    std::string Problem() const;
};

// Read and write access to one node image.
class NodeView {
  public:
    NodeView(std::uint8_t* bytes, const IndexGeometry& geometry)
        : b_(bytes), len_(geometry.EntryLength()) {}

    int Count() const { return b_[0]; }
    void SetCount(int n) { b_[0] = static_cast<std::uint8_t>(n); }
    std::uint16_t OwnNumber() const { return GetLe16(b_ + 1); }
    void SetOwnNumber(unsigned n) { PutLe16(b_ + 1, n); }
    std::uint8_t* Entry(int i) const { return b_ + kNodeEntriesAt + i * len_; }
    // Child i: of entry i for i < count, bytes 3-4 for i == count.
    std::uint16_t Child(int i) const {
        return i < Count() ? GetLe16(Entry(i) + len_ - 2) : GetLe16(b_ + 3);
    }
    void SetChild(int i, unsigned c) {
        if (i < Count()) {
            PutLe16(Entry(i) + len_ - 2, c);
        } else {
            PutLe16(b_ + 3, c);
        }
    }
    std::uint16_t LastChild() const { return GetLe16(b_ + 3); }
    void SetLastChild(unsigned c) { PutLe16(b_ + 3, c); }
    bool IsLeaf() const { return LastChild() == 0; }
    int EntryLength() const { return len_; }

  private:
    std::uint8_t* b_;
    int len_;
};

// Entry field access.
inline std::uint32_t EntryRecord(const std::uint8_t* entry, const IndexGeometry& g) {
    return GetBe32(entry + 1 + g.keyLength);
}

// Empty when the image read as node n can be worked with: its own number is
// n and its entries fit the node. Else what is wrong with it.
std::string NodeProblem(const std::uint8_t* node, unsigned n, const IndexGeometry& g);

// The stored bytes of a key given as text (keyLength bytes at out, zero
// padded): integer keys ('I') from their decimal number 0-65535, most
// significant byte first, so that the byte order is the number order.
// 0, or the kit's result code for a key that cannot be one (4, 10).
int EncodeKey(char keyType, int keyLength, std::string_view text, std::uint8_t* out);

// An empty node image holding only its own number.
NodeBytes EmptyNode(unsigned ownNumber);

// The node image of a new index's root: the closing entry alone.
NodeBytes NewRootNode(const IndexGeometry& g, int keyNumbers);

// The node file name's companion header file: the extension replaced by MAP,
// keeping the case of the extension's letters ("Kwc3.Idx" -> "Kwc3.Map").
std::string MapNameFor(std::string_view indexName);

}  // namespace kw::indexkit
