#include "frame/ProgramRunner.h"

#include <iostream>

#include "frame/PrinterFailure.h"
#include "frame/Startup.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramLauncher.h"
#include "platform/StopSignals.h"

namespace kw::frame {

ProgramOutcome RunProgramIn(ProgramContext& ctx, const ProgramProfile& profile,
                            const ProgramPart& mainPart) {
    ProgramOutcome outcome;
    try {
        RunStartup(ctx, profile);
        if (mainPart) mainPart(ctx);
        outcome.exitProgram = ctx.shared.ExitProgram;
    } catch (const platform::ProgramEnd& end) {
        outcome.status = end.status;
        outcome.message = end.message;
        outcome.exitProgram = end.exitProgram;
        if (!ctx.endNote.empty())
            outcome.message += (outcome.message.empty() ? "" : "\n") + ctx.endNote;
    } catch (const PrintRunEnded&) {
        // Printing outside a run that takes the printer's failure: shown
        // already; it ends the program as a write error would.
        outcome.status = platform::kExitFileError;
        outcome.message = "The printer failed";
    }
    ctx.files.CloseAll();
    ctx.printer.EndJob();
    ctx.screen.video.Flush();
    ctx.screen.video.Snapshot();
    return outcome;
}

int RunProgram(const ProgramProfile& profile, const ProgramPart& mainPart) {
    // Before the terminal is taken over, so that the curses library leaves
    // these signals to us.
    const platform::StopSignals stopSignals;
    auto environment = ProgramEnvironment::FromProcess();
    if (!environment) {
        std::cerr << environment.message() << "\n";
        return platform::kExitFatal;
    }
    ProgramOutcome outcome;
    {
        ProgramContext ctx(std::move(environment.value()));
        outcome = RunProgramIn(ctx, profile, mainPart);
        ctx.Display().Restore();
    }  // every file, lock and print job is closed before the hand-over
    // A signal that came after the last stopping point still ends the program.
    if (int signal = platform::StopSignal(); signal != 0)
        outcome.status = platform::kExitBySignal + signal;
    if (!outcome.message.empty()) std::cerr << outcome.message << "\n";
    if (outcome.status == platform::kExitNormal && !outcome.exitProgram.empty())
        platform::ReplaceProcess(outcome.exitProgram);  // returns only when it is not found
    return outcome.status;
}

}  // namespace kw::frame
