#pragma once
// The fixed ends of a program (a fatal start-up check, an exhausted key
// script, a run-time write failure, the hand-over to the exit program).
// They unwind to the program's main, which presents the last screen,
// restores the terminal and exits with the status. They are not errors a
// caller can act on, so they travel as this one exception type.
#include <string>

namespace kw::platform {

enum ExitStatus : int {
    kExitNormal = 0,
    kExitFatal = 1,       // a fixed fatal end; the message stays on screen
    kExitFileError = 2,   // a run-time file error that cannot be passed over
    kExitKeysRanOut = 3,  // the key script ran out
    kExitBySignal = 128,  // + the number of the stop signal (INT, TERM, HUP)
};

struct ProgramEnd {
    int status = kExitNormal;
    std::string message;       // also written to standard error when not empty
    std::string exitProgram;   // when not empty: start this program in our place
};

}  // namespace kw::platform
