#pragma once
// The message line while this workstation waits for a lock another
// workstation holds: it says so, and the line comes back as it was when the
// wait is over, so a long wait is never a silent screen.
#include <string>

#include "platform/RecordLocks.h"
#include "screen/Screen.h"

namespace kw::screen {

inline constexpr const char* kLockWaitText = "Waiting for another workstation to finish...";

class LockWaitMessage final : public platform::LockWaitNotice {
  public:
    explicit LockWaitMessage(Screen& s) : s_(s) {}
    void Waiting() override;
    void WaitOver() override;

  private:
    Screen& s_;
    std::string savedRow_;
};

}  // namespace kw::screen
