/*
 * Turns the names of an old and a rebuilt index pair into an ordered list of file steps for the
 * caller.
 */
#include "tools/kwidx/NewIndexInPlace.h"

namespace kw::kwidx {

std::vector<platform::FileStep> NewIndexInPlaceSteps(const IndexPairNames& names, bool sync) {
    using K = platform::FileStep::Kind;
    return platform::WithFolderSyncs(
        {
            {K::Remove, names.map, ""},
            {K::Rename, names.newNode, names.node},
            {K::Rename, names.newMap, names.map},
        },
        sync);
}

}  // namespace kw::kwidx
