/*
 * Converts an index's header, nodes and keys between their stored bytes and values the program can
 * use, and builds the first images of a new index. Parse takes the header bytes as they are, so
 * Problem has to pass before Geometry or the node numbers are relied on. NodeProblem does the same
 * for a node image before a NodeView walks its entries.
 */
#include "indexkit/IndexKitFormat.h"

#include <cctype>

#include "indexkit/IndexKitResult.h"

namespace kw::indexkit {

IndexHeader IndexHeader::Parse(const std::uint8_t* b) {
    IndexHeader h;
    h.keyFieldLength = b[0];
    h.highestRecord = GetLe32(b + 1);
    h.freeRecords = GetLe32(b + 5);
    h.root = GetLe16(b + 9);
    h.halfCapacity = b[11];
    h.keyNumbers = b[12];
    h.byte13 = b[13];
    h.keyType = static_cast<char>(b[14]);
    h.byte15 = b[15];
    h.nodeCount = GetLe16(b + 16);
    h.firstFreeNode = GetLe16(b + 18);
    h.commitCount = GetLe32(b + 20);
    return h;
}

std::array<std::uint8_t, kHeaderSize> IndexHeader::Serialize() const {
    // Zeroing the whole array first leaves bytes 24-127 zero, which is what keeps the replaced
    // mark clear in a written header.
    std::array<std::uint8_t, kHeaderSize> b{};
    b[0] = static_cast<std::uint8_t>(keyFieldLength);
    PutLe32(b.data() + 1, highestRecord);
    PutLe32(b.data() + 5, freeRecords);
    PutLe16(b.data() + 9, root);
    b[11] = static_cast<std::uint8_t>(halfCapacity);
    b[12] = static_cast<std::uint8_t>(keyNumbers);
    b[13] = static_cast<std::uint8_t>(byte13);
    b[14] = static_cast<std::uint8_t>(keyType);
    b[15] = static_cast<std::uint8_t>(byte15);
    PutLe16(b.data() + 16, nodeCount);
    PutLe16(b.data() + 18, firstFreeNode);
    PutLe32(b.data() + 20, commitCount);
    return b;
}

IndexHeader IndexHeader::ForNew(int keyLength, int keyNumbers, char keyType) {
    IndexHeader h;
    // The caller's length is ignored for integer keys, so the field length becomes the 3 that
    // Problem demands.
    if (keyType == 'I') keyLength = 2;
    h.keyFieldLength = 1 + keyLength;
    h.root = 1;
    h.halfCapacity = IndexGeometry{keyLength}.HalfCapacity();
    h.keyNumbers = keyNumbers;
    h.keyType = keyType;
    h.nodeCount = 1;
    return h;
}

std::string IndexHeader::Problem() const {
    if (keyType != 'A' && keyType != 'I') return "key type is neither A nor I";
    if (keyType == 'I' && keyFieldLength != 3) return "integer keys need a key field length of 3";
    if (keyFieldLength < 2 || keyFieldLength > kMaxKeyLength + 1) return "bad key field length";
    if (keyNumbers < 1 || keyNumbers > kMaxKeyNumbers) return "bad number of key numbers";
    if (nodeCount < 1) return "no nodes";
    if (root < 1 || root > nodeCount) return "root node out of range";
    // Zero passes here, as in a new index, which has no free node.
    if (firstFreeNode > nodeCount) return "first free node out of range";
    return {};
}

std::string NodeProblem(const std::uint8_t* node, unsigned n, const IndexGeometry& g) {
    if (GetLe16(node + 1) != n)
        return "node " + std::to_string(n) + " holds the number " +
               std::to_string(GetLe16(node + 1));
    // The bound is what physically fits, not MaxEntries: with 10-byte keys an entry takes 17
    // bytes, so 59 entries pass although the kit itself leaves at most 58.
    if (node[0] > g.PhysicalCapacity())
        return "node " + std::to_string(n) + " counts " + std::to_string(node[0]) +
               " entries, more than fit";
    return {};
}

int EncodeKey(char keyType, int keyLength, std::string_view text, std::uint8_t* out) {
    namespace R = IdxResult;
    // Gives short keys their zero padding; a rejected key leaves zeros at out as well.
    std::memset(out, 0, static_cast<std::size_t>(keyLength));
    if (keyType == 'I') {
        // At most five digits keep v at 99999 or below, so the sum cannot overflow before the
        // range test. Leading zeros count as digits.
        if (text.empty() || text.size() > 5) return R::kWrongIntegerKey;
        unsigned v = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return R::kWrongIntegerKey;
            v = v * 10 + static_cast<unsigned>(c - '0');
        }
        if (v > 0xFFFF) return R::kWrongIntegerKey;
        // 300 is stored as 1, 44 and so sorts after 255, stored as 0, 255.
        out[0] = static_cast<std::uint8_t>(v >> 8);
        out[1] = static_cast<std::uint8_t>(v & 0xFF);
        return R::kOk;
    }
    if (static_cast<int>(text.size()) > keyLength) return R::kKeyTooLarge;
    std::memcpy(out, text.data(), text.size());
    return R::kOk;
}

NodeBytes EmptyNode(unsigned ownNumber) {
    NodeBytes n{};
    PutLe16(n.data() + 1, ownNumber);
    return n;
}

NodeBytes NewRootNode(const IndexGeometry& g, int keyNumbers) {
    NodeBytes n = EmptyNode(1);
    NodeView v(n.data(), g);
    v.SetCount(1);
    // One above the highest key number, so this entry sorts after every real one; its zero child
    // keeps the root a leaf.
    v.Entry(0)[0] = static_cast<std::uint8_t>(keyNumbers + 1);
    return n;
}

std::string MapNameFor(std::string_view indexName) {
    std::size_t nameStart = indexName.find_last_of(":/\\");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::size_t dot = indexName.rfind('.');
    // A dot before the last separator belongs to a folder: "a.b/kwc" becomes "a.b/kwc.MAP".
    if (dot == std::string_view::npos || dot < nameStart) return std::string(indexName) + ".MAP";
    std::string_view oldExt = indexName.substr(dot + 1);
    std::string result(indexName.substr(0, dot + 1));
    const char* map = "MAP";
    for (int i = 0; i < 3; ++i) {
        // Positions past a short extension count as upper case: "x.ix" gives "x.maP".
        bool lower = i < static_cast<int>(oldExt.size()) &&
                     std::islower(static_cast<unsigned char>(oldExt[i]));
        result += lower ? static_cast<char>(std::tolower(map[i])) : map[i];
    }
    return result;
}

}  // namespace kw::indexkit
