#pragma once
// The steps that put a rebuilt index in place of the one in use, its old
// files already kept as .bak. The old header file goes first and the new one
// comes last: the node file is replaced while no header is there, so wherever
// the steps stop the folder holds the old pair, the new pair, or a node file
// without its header, which reads as no index (rebuild it again). Renaming
// the new files over the old ones, header or node file first, would leave a
// new header beside the old node file after a stop between the two renames.
// A workstation opening the index meanwhile still finds the node file, waits
// for the index lock the rebuild holds, and then opens the new pair.
//
// With KW_SYNC=1 the folder goes to the disk after each step, so that a power
// loss leaves one of the same pairs (platform/FileSteps.h); the new files are
// on the disk before the first step, the build having synced them.
#include <string>
#include <vector>

#include "platform/FileSteps.h"

namespace kw::kwidx {

// DOS names, on the drive of the index's folder.
struct IndexPairNames {
    std::string node, map;        // the index in use
    std::string newNode, newMap;  // the rebuilt index under its temporary names
};

std::vector<platform::FileStep> NewIndexInPlaceSteps(const IndexPairNames& names, bool sync);

}  // namespace kw::kwidx
