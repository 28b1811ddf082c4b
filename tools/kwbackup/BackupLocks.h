#pragma once
// The locks a backup holds while it copies: the locks every writer of the
// installation respects, all of them at once, so that what is copied is one
// moment at which no command is half done. For each data file the file's
// write lock (record 0, which every writer of a record takes), for each index
// the index kit's per-command lock, for the billing-center files their build
// lock, shared (no build is putting new files in place). Under the index
// locks an unfinished command of a stopped workstation is put back first, so
// that the copy never needs a recovery.
//
// Taken in one order (data files, then indexes), each attempt all or
// nothing: a lock still held by a writer after a short wait gives back
// everything taken and the attempt starts again, so writers are never held
// up while the backup waits for a long command (a rebuild).
#include <chrono>
#include <memory>
#include <string>

#include "platform/Result.h"
#include "tools/kwbackup/InstallationFiles.h"

namespace kw::kwbackup {

class InstallationLocks {
  public:
    InstallationLocks();
    ~InstallationLocks();  // releases what is held
    InstallationLocks(const InstallationLocks&) = delete;
    InstallationLocks& operator=(const InstallationLocks&) = delete;

    // Every lock of the set, and the unfinished journals put back; gives up
    // when patience runs out (the message tells which lock was busy) or a
    // lock, or a journal, fails in itself.
    platform::Status Take(const InstallationFileSet& set, std::chrono::milliseconds patience);
    void Release();
    // When the attempt that had every lock took its first: from then on
    // writers wait.
    std::chrono::steady_clock::time_point HeldSince() const { return heldSince_; }

  private:
    std::chrono::steady_clock::time_point heldSince_;
    struct Held;
    std::unique_ptr<Held> held_;
};

}  // namespace kw::kwbackup
