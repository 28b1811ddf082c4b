#pragma once
// The mark that tells the workstations holding an index open that new files
// are put in its place (see kReplacedMarkAt in IndexKitFormat.h). The program
// that swaps the files sets it on the old header file while it holds the
// index lock, before the swap, so that no workstation needs to look at the
// index's paths at every command; a swap that did not happen clears it.
#include <string>

#include "platform/Result.h"

namespace kw::indexkit {

// Sets (replaced) or clears the mark in the header file at mapPath. A file
// too short to hold a header is left as it is.
platform::Status MarkReplaced(const std::string& mapPath, bool replaced);

}  // namespace kw::indexkit
