#include "frame/ProgramRunner.h"

#include <iostream>

#include "platform/ProgramEnd.h"
#include "platform/ProgramLauncher.h"
#include "frame/Startup.h"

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
    }
    ctx.files.CloseAll();
    ctx.printer.EndJob();
    ctx.screen.video.Flush();
    ctx.screen.video.Snapshot();
    return outcome;
}

int RunProgram(const ProgramProfile& profile, const ProgramPart& mainPart) {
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
    if (!outcome.message.empty()) std::cerr << outcome.message << "\n";
    if (outcome.status == platform::kExitNormal && !outcome.exitProgram.empty())
        platform::ReplaceProcess(outcome.exitProgram);  // returns only when it is not found
    return outcome.status;
}

}  // namespace kw::frame
