#pragma once
// A new index written whole from its entries, bottom-up: the entries sorted
// once in memory, each node written once and in the order of its number (the
// leaves first, then each level above them, the root last), then the header
// with its free-record stack. No journal is kept: the files are new, and
// their caller puts them in place only once they are whole (and, with sync,
// on the disk).
//
// The nodes are filled to about nine tenths of what the kit leaves in a
// node, so that the first inserts after the build seldom split one; no node
// but the root holds fewer than half of it, as after the kit's own inserts
// and deletes.
#include <cstdint>
#include <string>
#include <vector>

#include "indexkit/IndexKitOptions.h"

namespace kw::indexkit {

// One entry: key number (1 to keyNumbers), the key as a command gives it
// (integer keys as their decimal number), the record number.
struct BuildEntry {
    int keyNo = 0;
    std::string key;
    std::uint32_t record = 0;
};

struct IndexBuildSpec {
    int keyLength = 0;
    int keyNumbers = 1;
    char keyType = 'A';
    std::uint32_t highestRecord = 0;         // the highest record number handed out
    std::vector<std::uint32_t> freeRecords;  // the free-record stack, bottom first
};

// Writes the index into nodePath and mapPath, made or emptied. The result
// codes are the kit's: a key that is not one of the index (4, 10), a key
// number or record number outside the shape's, or an entry given twice (8),
// a tree too large for the format (9), a write that failed (25). On a
// failure the files hold no usable index (the caller removes them).
int BuildIndex(const std::string& nodePath, const std::string& mapPath, const IndexBuildSpec& shape,
               const std::vector<BuildEntry>& entries, const IndexKitOptions& options);

}  // namespace kw::indexkit
