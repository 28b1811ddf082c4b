#pragma once
// How the index kit writes: whether it syncs, and the test seam of the block files.
#include <functional>

#include "platform/WriteFaults.h"

namespace kw::indexkit {

struct IndexKitOptions {
    // KW_SYNC=1: the journal, which carries every new image, reaches the
    // disk before the index is changed (a create: every file and the done
    // mark before the command returns), so that a command survives a power
    // loss (the journal carries what the index files may lose; see
    // IndexKitJournal.h). Without
    // it a killed process loses nothing (the page cache keeps every write).
    bool sync = false;
    // Tests only: counts the kit's writes and fails or stops at one of them.
    platform::WriteFaults* faults = nullptr;
    // Lock the header file and the journal with the node file in every
    // command, as is done anyway where each machine caches the files on its
    // own (a network drive); tests ask for it on the local disk.
    bool lockEveryFile = false;
    // Tests only: called after each node a read without the index lock takes
    // from the node file (another station may change the index there).
    std::function<void()> afterUnlockedNodeRead;
};

}  // namespace kw::indexkit
