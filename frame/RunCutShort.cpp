/*
 * Ends a run that an index stopped part-way and guards the printout of a print run. EndRunCutShort
 * tells the operator, waits for Esc and throws ProgramEnd, whose message RunProgram writes to
 * standard error. GuardPrintout's callback leaves its note in ctx.endNote, which RunProgramIn
 * appends to that message.
 */
#include "frame/RunCutShort.h"

#include "platform/ProgramEnd.h"
#include "screen/Messages.h"

namespace kw::frame {

std::string RunCutShortText(const std::string& run, const data::WalkEnd& end) {
    const std::string index = end.indexName.empty() ? "the index" : end.indexName;
    return " * " + run + " NOT Finished: Stopped by " + index + " (Index Code " +
           std::to_string(end.status) + ") * ";
}

void EndRunCutShort(screen::Screen& s, const std::string& run, const data::WalkEnd& end,
                    const std::string& done) {
    const std::string text = RunCutShortText(run, end);
    const std::string index = end.indexName.empty() ? "the index" : end.indexName;
    const std::string todo = "Run kwidx check on " + index + ", then this run again";
    screen::ShowKeyBar(s, text);
    if (!done.empty()) screen::ShowInfoLine(s, done);
    screen::WaitEscWithMessage(s, todo);
    screen::ShowMessage(s, todo);  // it stays on the last screen
    // Takes the three characters " * " off each end of the key-bar text, so " * Report NOT
    // Finished: ... * " becomes "Report NOT Finished: ...".
    std::string message = text.substr(3, text.size() - 6);
    if (!done.empty()) message += "; " + done;
    throw platform::ProgramEnd{platform::kExitFileError, message + ". " + todo, {}};
}

print::CutShortPrintout GuardPrintout(ProgramData& data) {
    ProgramContext& ctx = data.ctx;
    return print::CutShortPrintout(data.printer, ctx.printerStrings.PrnPitchNormal, [&ctx] {
        screen::ShowInfoLine(ctx.screen, kLastFormIncomplete);
        ctx.endNote = kLastFormIncomplete;
    });
}

}  // namespace kw::frame
