#pragma once
// Running a program from start-up to its end: the fixed fatal ends, the last
// snapshot, the terminal given back, and the hand-over to the exit program.
#include <functional>
#include <string>

#include "frame/ProgramContext.h"
#include "frame/ProgramProfile.h"

namespace kw::frame {

using ProgramPart = std::function<void(ProgramContext&)>;

struct ProgramOutcome {
    int status = 0;
    std::string message;      // the fatal message, for standard error
    std::string exitProgram;  // the program to start in this one's place
};

// Start-up, then the program's own part (its main menu loop), on a context
// that the caller owns. Files are closed, the print job ended and the last
// snapshot written before it returns.
ProgramOutcome RunProgramIn(ProgramContext& ctx, const ProgramProfile& profile,
                            const ProgramPart& mainPart);

// The whole program in this process: environment, RunProgramIn, terminal
// restored, the fatal message on standard error, then the exit program
// started in this process's place. Returns the exit status when no exit
// program takes over.
int RunProgram(const ProgramProfile& profile, const ProgramPart& mainPart);

}  // namespace kw::frame
