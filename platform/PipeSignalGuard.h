#pragma once
// Keeps a printer command that stops reading from killing the program with
// SIGPIPE: while a guard lives, SIGPIPE is blocked, so a write into a pipe
// nobody reads fails with EPIPE instead; a SIGPIPE raised meanwhile is taken
// off again before the old signal mask comes back. One guard spans a whole
// print job, not each write.
#include <signal.h>

namespace kw::platform {

class PipeSignalGuard {
  public:
    PipeSignalGuard();
    ~PipeSignalGuard();
    PipeSignalGuard(const PipeSignalGuard&) = delete;
    PipeSignalGuard& operator=(const PipeSignalGuard&) = delete;

  private:
    sigset_t old_{};
    bool wasPending_ = false;  // a SIGPIPE already waiting is not ours to take
};

}  // namespace kw::platform
