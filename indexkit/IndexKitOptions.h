#pragma once
// How the index kit writes: whether it syncs, and the test seam of the block files.
#include "platform/WriteFaults.h"

namespace kw::indexkit {

struct IndexKitOptions {
    // KW_SYNC=1: the journal reaches the disk before the index is changed, the
    // index before the journal is marked done, and the done mark before the
    // command returns, so that a command survives a power loss. Without it a
    // killed process loses nothing (the page cache keeps every write).
    bool sync = false;
    // Tests only: counts the kit's writes and fails or stops at one of them.
    platform::WriteFaults* faults = nullptr;
};

}  // namespace kw::indexkit
