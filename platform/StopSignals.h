#pragma once
// INT, TERM and HUP (a closed SSH session) end a program in order. The
// handler only notes the signal; the program stops at its next stopping point
// (a key wait, a printer write, a lock wait), never inside a record write or
// an index command, and unwinds by the path of every other fixed end: work
// files deleted, locks released, the terminal restored, and the exit status
// 128 + the signal number.
//
// A signal reaches the whole process, so what was received is kept in one
// process-wide flag; it is the only state of that kind in the system.
#include <memory>

namespace kw::platform {

// Installs the handlers for the life of the object and clears the flag; the
// previous handlers come back when it goes.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// The stop signal received, 0 when none.
int StopSignal();

// At a stopping point: when a stop signal was received, ends the program
// (throws ProgramEnd with status 128 + the signal number).
void EndIfStopped();

}  // namespace kw::platform
