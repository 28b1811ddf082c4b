#pragma once
// Walking an index in key order. Every step starts from the whole key and the
// record of the entry the walk stands on, so that any key is passed like any
// other (one with bytes after the part a caller compares, one with zero bytes
// inside), and a step that does not move forward, which only a damaged index
// gives, ends the walk as damage instead of finding the same entry again.
#include <functional>
#include <string>

#include "data/IndexAccess.h"

namespace kw::data {

// The entry a walk stands on: its whole key (the bytes up to the index's key
// length, trailing zero bytes dropped: the kit pads keys with them) and its record.
struct IndexPosition {
    std::string key;
    int record = 0;
};

// How a walk ended: through to its end, or cut short by the index (the kit's
// result, 17 for a step that did not move forward, and the index's name).
struct WalkEnd {
    int status = 0;
    std::string indexName;

    bool CutShort() const { return status != 0; }
};

// The position of the entry the last command found on file f.
IndexPosition FoundPosition(IndexAccess& index, int fileNo);

// True for the results with which a walk ends normally: after the last entry,
// nothing (more) found, an empty index.
bool IsNormalWalkEnd(int status);

// "A" on key number keyNo from the whole key and record of `from`. True when
// it found the next entry. An entry that is not after `from` is damage:
// IdxStatus becomes 17 and its message is shown.
bool StepAfter(IndexAccess& index, int fileNo, const std::string& keyNo, const IndexPosition& from);

// The end of a walk whose last command left IdxStatus as it is.
WalkEnd EndOfWalk(IndexAccess& index, int fileNo);

// Every entry of key number keyNo of file f in key order: work(position) with
// IdxRecord the entry's record; work returns false to stop. The key number is
// set again before each step, so the work may use the index.
WalkEnd WalkIndex(IndexAccess& index, int fileNo, const std::string& keyNo,
                  const std::function<bool(const IndexPosition& at)>& work);

// The same over the entries whose key begins with prefix (found by "G", and
// compared as GetFoundKey reads them): the walk ends at the first key of
// another prefix.
WalkEnd WalkPrefix(IndexAccess& index, int fileNo, const std::string& keyNo,
                   const std::string& prefix,
                   const std::function<bool(const IndexPosition& at)>& work);

}  // namespace kw::data
