#pragma once
// The soundness check of an index and the listing of its entries, for the
// index tool and the tests. Reads the files directly; changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "indexkit/IndexKitFormat.h"

namespace kw::indexkit {

struct IndexEntry {
    int keyNo = 0;
    std::string key;  // the stored key bytes without their zero padding
    std::uint32_t record = 0;
};

struct IndexCheckReport {
    IndexHeader header;
    std::vector<std::string> problems;  // empty when the index is sound
    std::vector<IndexEntry> entries;    // every real entry in tree order
    int depth = 0;                      // levels of the tree
    int treeNodes = 0;
    int freeNodes = 0;
    std::vector<std::uint32_t> freeRecords;  // the free-record stack, bottom first
    bool unfinishedJournal = false;          // a command was cut short and not yet put back

    bool Sound() const { return problems.empty(); }
};

// Checks the node order and links, the entry order, the counts of the
// header, the free-node chain, the free-record stack and the closing entry,
// and tells an unfinished journal (a command cut short, not yet put back).
IndexCheckReport CheckIndex(const std::string& nodePath, const std::string& mapPath);

// A key as text: integer keys as their number, other bytes as they stand,
// bytes outside printable ASCII as \xNN.
std::string KeyText(const IndexEntry& entry, char keyType);

}  // namespace kw::indexkit
