// BILCTR: builds and lists the billing-center file and zeroes the balances of
// the charge class members.
#include <iostream>

#include "bilctr/BilctrSession.h"
#include "bilctr/BillingCenters.h"
#include "frame/ProgramHelp.h"
#include "frame/ProgramRunner.h"

int main(int argc, char** argv) {
    if (auto answered =
            kw::base::AnswerNoArguments(argc, argv, kw::frame::BilctrHelp(), std::cout, std::cerr))
        return *answered;
    return kw::frame::RunProgram(kw::frame::BilctrProfile(), [](kw::frame::ProgramContext& ctx) {
        kw::bilctr::BilctrSession session(ctx);
        kw::bilctr::RunBillingCenters(session);
    });
}
