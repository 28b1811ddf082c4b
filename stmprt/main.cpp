// STMPRT: accounts-receivable statements and the forms alignment test.
#include <iostream>
#include <string>

#include "frame/ProgramRunner.h"
#include "platform/Settings.h"
#include "stmprt/StatementMenu.h"
#include "stmprt/StatementPdf.h"
#include "stmprt/StatementSession.h"

int main() {
    // A setting this build cannot honour is refused before the screen is taken.
    const std::string refusal =
        kw::stmprt::StatementPdfRefusal(kw::platform::Settings::FromEnvironment());
    if (!refusal.empty()) {
        std::cerr << "stmprt: " << refusal << "\n";
        return 1;
    }
    return kw::frame::RunProgram(kw::frame::StmprtProfile(), [](kw::frame::ProgramContext& ctx) {
        kw::stmprt::StatementSession session(ctx);
        kw::stmprt::RunStatementMenu(session);
    });
}
