// CUSREP: customer master reports, labels, rolodex and V.I.P. cards.
#include <iostream>

#include "cusrep/CusrepSession.h"
#include "cusrep/Selection.h"
#include "frame/ProgramHelp.h"
#include "frame/ProgramRunner.h"

// Gives the command line to the no-arguments check first; an answer from it becomes the exit code
// and the runner never starts, otherwise one session lives for the length of the run callback.
int main(int argc, char** argv) {
    if (auto answered =
            kw::base::AnswerNoArguments(argc, argv, kw::frame::CusrepHelp(), std::cout, std::cerr))
        return *answered;
    return kw::frame::RunProgram(kw::frame::CusrepProfile(), [](kw::frame::ProgramContext& ctx) {
        kw::cusrep::CusrepSession session(ctx);
        kw::cusrep::RunCustomerReports(session);
    });
}
