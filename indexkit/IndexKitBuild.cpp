#include "indexkit/IndexKitBuild.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "indexkit/IndexKitFormat.h"
#include "indexkit/IndexKitResult.h"
#include "platform/BlockFile.h"

namespace kw::indexkit {
namespace {

namespace R = IdxResult;
using platform::BlockFile;

constexpr std::size_t kWriteChunk = 64 * kNodeSize;

// The number of nodes a level of n items is cut into: n - (k - 1) entries
// in k nodes, k - 1 items going up between them. As near the fill as the
// bounds allow: at most MaxEntries in a node, at least HalfCapacity.
std::size_t NodesFor(std::size_t n, const IndexGeometry& g) {
    const std::size_t most = static_cast<std::size_t>(g.MaxEntries());
    const std::size_t half = static_cast<std::size_t>(g.HalfCapacity());
    const std::size_t fill = std::max(half, most * 9 / 10);
    const std::size_t fewest = (n + 1 + most) / (most + 1);  // ceil((n + 1) / (most + 1))
    const std::size_t wanted = (n + 1 + fill) / (fill + 1);
    const std::size_t largest = std::max(fewest, (n + 1) / (half + 1));
    return std::clamp(wanted, fewest, largest);
}

// Eight bytes as a number whose order is their unsigned byte order.
std::uint64_t OrderWord(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}

// The node file written in order of node numbers, in large writes.
class NodeWriter {
  public:
    explicit NodeWriter(BlockFile& file) : file_(file) { buffer_.reserve(kWriteChunk); }

    // The number the next node gets.
    std::uint32_t Next() const { return written_ + 1; }

    platform::Status Add(const NodeBytes& node) {
        buffer_.append(reinterpret_cast<const char*>(node.data()), node.size());
        ++written_;
        return buffer_.size() >= kWriteChunk ? Flush() : platform::Status::Ok();
    }

    platform::Status Flush() {
        if (buffer_.empty()) return platform::Status::Ok();
        platform::Status s = file_.WriteAt(offset_, buffer_);
        offset_ += buffer_.size();
        buffer_.clear();
        return s;
    }

  private:
    BlockFile& file_;
    std::string buffer_;
    std::uint64_t offset_ = 0;
    std::uint32_t written_ = 0;
};

// One level of the tree as it is built: items in order, each an entry (its
// sort bytes) with the child holding what sorts before it, and the child
// holding what sorts after the last.
struct Level {
    std::vector<const std::uint8_t*> items;
    std::vector<std::uint16_t> children;
    std::uint16_t endChild = 0;
};

class Builder {
  public:
    Builder(const IndexBuildSpec& shape, BlockFile& nodes)
        : shape_(shape),
          header_(IndexHeader::ForNew(shape.keyLength, shape.keyNumbers, shape.keyType)),
          g_(header_.Geometry()),
          writer_(nodes) {}

    // The entries encoded and sorted, the closing entry last. Each entry's
    // sort bytes stand in a slot of whole words, zero-filled after them, so
    // that two entries compare word by word.
    int Prepare(const std::vector<BuildEntry>& entries) {
        const std::size_t words = (static_cast<std::size_t>(g_.SortLength()) + 7) / 8;
        const std::size_t slot = words * 8;
        bytes_.assign((entries.size() + 1) * slot, 0);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const BuildEntry& e = entries[i];
            if (e.keyNo < 1 || e.keyNo > shape_.keyNumbers || e.record < 1 ||
                e.record > shape_.highestRecord || e.record > 0xFFFF)
                return R::kBadCommand;
            std::uint8_t* at = bytes_.data() + i * slot;
            at[0] = static_cast<std::uint8_t>(e.keyNo);
            if (int r = EncodeKey(header_.keyType, g_.keyLength, e.key, at + 1)) return r;
            PutBe32(at + 1 + g_.keyLength, e.record);
        }
        std::uint8_t* closing = bytes_.data() + entries.size() * slot;
        closing[0] = static_cast<std::uint8_t>(header_.ClosingKeyNumber());
        Level& leaves = level_;
        leaves.items.resize(entries.size() + 1);
        for (std::size_t i = 0; i <= entries.size(); ++i)
            leaves.items[i] = bytes_.data() + i * slot;
        auto less = [words](const std::uint8_t* a, const std::uint8_t* b) {
            for (std::size_t w = 0; w < words; ++w) {
                const std::uint64_t x = OrderWord(a + w * 8), y = OrderWord(b + w * 8);
                if (x != y) return x < y;
            }
            return false;
        };
        std::sort(leaves.items.begin(), leaves.items.end(), less);
        for (std::size_t i = 1; i < leaves.items.size(); ++i)
            if (!less(leaves.items[i - 1], leaves.items[i])) return R::kBadCommand;
        leaves.children.assign(leaves.items.size(), 0);
        return R::kOk;
    }

    // Every level from the leaves up, each node written as it is made.
    int WriteTree() {
        for (int depth = 1;; ++depth) {
            if (depth > kMaxDepth) return R::kKeySpaceFull;
            const std::size_t n = level_.items.size();
            if (n <= static_cast<std::size_t>(g_.MaxEntries())) {
                std::uint16_t root = 0;
                if (int r = WriteNode(0, n, level_.endChild, root)) return r;
                header_.root = root;
                break;
            }
            if (int r = WriteLevel()) return r;
        }
        if (!writer_.Flush()) return R::kWriteError;
        header_.nodeCount = static_cast<std::uint16_t>(writer_.Next() - 1);
        return R::kOk;
    }

    // The header and the free-record stack after it.
    int WriteHeader(BlockFile& map) {
        header_.highestRecord = shape_.highestRecord;
        header_.freeRecords = static_cast<std::uint32_t>(shape_.freeRecords.size());
        const auto head = header_.Serialize();
        std::string bytes(head.begin(), head.end());
        for (std::uint32_t record : shape_.freeRecords) {
            if (record < 1 || record > shape_.highestRecord) return R::kBadCommand;
            std::uint8_t entry[kStackEntrySize];
            PutLe32(entry, record);
            bytes.append(reinterpret_cast<const char*>(entry), sizeof entry);
        }
        return map.WriteAt(0, bytes) ? R::kOk : R::kWriteError;
    }

  private:
    // The level cut into nodes; the items between them go up a level.
    int WriteLevel() {
        Level up;
        const std::size_t n = level_.items.size();
        const std::size_t k = NodesFor(n, g_);
        const std::size_t entries = n - (k - 1);
        std::size_t at = 0;
        for (std::size_t j = 0; j < k; ++j) {
            const std::size_t count = entries / k + (j < entries % k ? 1 : 0);
            const bool last = j + 1 == k;
            const std::uint16_t after = last ? level_.endChild : level_.children[at + count];
            std::uint16_t node = 0;
            if (int r = WriteNode(at, count, after, node)) return r;
            if (last) {
                up.endChild = node;
            } else {
                up.items.push_back(level_.items[at + count]);
                up.children.push_back(node);
            }
            at += count + (last ? 0 : 1);
        }
        level_ = std::move(up);
        return R::kOk;
    }

    int WriteNode(std::size_t from, std::size_t count, std::uint16_t lastChild,
                  std::uint16_t& number) {
        if (writer_.Next() > 0xFFFF) return R::kKeySpaceFull;
        number = static_cast<std::uint16_t>(writer_.Next());
        NodeBytes node = EmptyNode(number);
        NodeView v(node.data(), g_);
        v.SetCount(static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t* e = v.Entry(static_cast<int>(i));
            std::memcpy(e, level_.items[from + i], static_cast<std::size_t>(g_.SortLength()));
            PutLe16(e + g_.EntryLength() - 2, level_.children[from + i]);
        }
        v.SetLastChild(lastChild);
        return writer_.Add(node) ? R::kOk : R::kWriteError;
    }

    const IndexBuildSpec& shape_;
    IndexHeader header_;
    IndexGeometry g_;
    NodeWriter writer_;
    std::vector<std::uint8_t> bytes_;  // the sort bytes of every entry, in slots of whole words
    Level level_;
};

}  // namespace

int BuildIndex(const std::string& nodePath, const std::string& mapPath, const IndexBuildSpec& shape,
               const std::vector<BuildEntry>& entries, const IndexKitOptions& options) {
    if (shape.keyType != 'A' && shape.keyType != 'I') return R::kBadCommand;
    if (shape.keyType == 'A' && (shape.keyLength < 1 || shape.keyLength > kMaxKeyLength))
        return R::kBadCommand;
    if (shape.keyNumbers < 1 || shape.keyNumbers > kMaxKeyNumbers) return R::kBadCommand;
    if (shape.highestRecord > 0xFFFF || shape.freeRecords.size() > shape.highestRecord)
        return R::kBadCommand;
    // New files of the builder's own: a link planted in their place is refused.
    auto nodes = BlockFile::Open(nodePath, BlockFile::Mode::Create, platform::Links::Refuse);
    auto map = BlockFile::Open(mapPath, BlockFile::Mode::Create, platform::Links::Refuse);
    if (!nodes || !map) return R::kWriteError;
    nodes->SetFaults(options.faults);
    map->SetFaults(options.faults);
    Builder builder(shape, *nodes);
    if (int r = builder.Prepare(entries)) return r;
    if (int r = builder.WriteTree()) return r;
    if (int r = builder.WriteHeader(*map)) return r;
    if (options.sync && (!nodes->Sync() || !map->Sync())) return R::kWriteError;
    return R::kOk;
}

}  // namespace kw::indexkit
