// STMPRT: accounts-receivable statements and the forms alignment test.
#include <iostream>

#include "frame/ProgramHelp.h"
#include "frame/ProgramRunner.h"
#include "stmprt/StatementMenu.h"
#include "stmprt/StatementSession.h"

int main(int argc, char** argv) {
    if (auto answered =
            kw::base::AnswerNoArguments(argc, argv, kw::frame::StmprtHelp(), std::cout, std::cerr))
        return *answered;
    return kw::frame::RunProgram(kw::frame::StmprtProfile(), [](kw::frame::ProgramContext& ctx) {
        kw::stmprt::StatementSession session(ctx);
        kw::stmprt::RunStatementMenu(session);
    });
}
