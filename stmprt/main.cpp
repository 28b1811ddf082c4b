// STMPRT: accounts-receivable statements and the forms alignment test.
#include <iostream>
#include <string>

#include "frame/ProgramHelp.h"
#include "frame/ProgramRunner.h"
#include "platform/Settings.h"
#include "stmprt/StatementMenu.h"
#include "stmprt/StatementPdf.h"
#include "stmprt/StatementSession.h"

int main(int argc, char** argv) {
    if (auto answered =
            kw::base::AnswerNoArguments(argc, argv, kw::frame::StmprtHelp(), std::cout, std::cerr))
        return *answered;
    // A setting this build cannot honour is refused before the screen is taken.
    const std::string refusal =
        kw::stmprt::StatementPdfRefusal(kw::platform::Settings::FromEnvironment());
    if (!refusal.empty()) {
        std::cerr << "stmprt: " << refusal << "\n";
        return 1;
    }
    return kw::frame::RunProgram(kw::frame::StmprtProfile(), [](kw::frame::ProgramContext& ctx) {
        // The renderer's caches go back however the menu ends, before the hand-over.
        struct ReleaseAtEnd {
            ~ReleaseAtEnd() { kw::stmprt::ReleaseStatementPdfCaches(); }
        } release;
        kw::stmprt::StatementSession session(ctx);
        kw::stmprt::RunStatementMenu(session);
    });
}
