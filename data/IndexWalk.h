#pragma once
// The programs' walks of an index in key order (see KeyOrderWalk.h) through
// their keyed index access: each command's result is shown as the programs
// show it, and a step that does not move forward is shown as damage.
#include <functional>
#include <string>

#include "data/IndexAccess.h"
#include "data/KeyOrderWalk.h"

namespace kw::data {

// How a walk ended: through to its end, or cut short by the index (the kit's
// result, 17 for a step that did not move forward, and the index's name).
struct WalkEnd {
    int status = 0;
    std::string indexName;

    bool CutShort() const { return status != 0; }
};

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
