#pragma once
// The lock of the billing-center files. A build holds it alone from its start
// to its end, so two builds never run at once; a listing or a zeroing holds it
// shared while it opens the files, so it waits for a build to end and never
// opens a pair that a build is putting in place.
#include <memory>

#include "bilctr/BilctrSession.h"
#include "platform/SpanLock.h"

namespace kw::bilctr {

// The byte of the lock file of "Kwc3.Mas" in the lock folder that stands for
// the whole file set. It lies there, not on the data file, because a build
// puts new files in place under the names: a lock on the file being replaced
// would guard the old file only.
constexpr long kBillingCenterLockByte = platform::kFileSetLockByte;

class BillingCenterLock {
  public:
    explicit BillingCenterLock(BilctrSession& session);

    // The build's lock, waiting a short time for a listing or zeroing that is
    // opening the files. False, with the reason shown and Esc waited for, when
    // another build holds it (or the lock cannot be had at all).
    bool HoldForBuild();
    // The shared lock, waiting for as long as a build runs (saying so on the
    // message line). False, with the reason shown, when it cannot be had.
    bool HoldShared();
    void Release() { lock_.Release(); }

  private:
    void ShowFailure();

    BilctrSession& session_;
    platform::SpanLock lock_;
};

}  // namespace kw::bilctr
