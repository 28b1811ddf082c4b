// STMPRT: accounts-receivable statements and the forms alignment test.
#include "frame/ProgramRunner.h"
#include "stmprt/StatementMenu.h"
#include "stmprt/StatementSession.h"

int main() {
    return kw::frame::RunProgram(kw::frame::StmprtProfile(), [](kw::frame::ProgramContext& ctx) {
        kw::stmprt::StatementSession session(ctx);
        kw::stmprt::RunStatementMenu(session);
    });
}
