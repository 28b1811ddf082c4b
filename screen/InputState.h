#pragma once
// The shared input state of a program.
#include <string>

namespace kw::screen {

struct InputState {
    std::string LastEntry;      // text typed in the last field, or the name of the key that ended it
    std::string ExitKeyTables;  // key tables active for the next field ("1", "10005" ...)
    bool AutoExitWhenFull = true;
    bool EchoOn = true;

    // The one-shot settings fall back to their defaults after every field.
    void ResetOneShots() {
        ExitKeyTables.clear();
        AutoExitWhenFull = true;
        EchoOn = true;
    }
};

}  // namespace kw::screen
