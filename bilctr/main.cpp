// BILCTR: builds and lists the billing-center file and zeroes the balances of
// the charge class members.
#include "bilctr/BilctrSession.h"
#include "bilctr/BillingCenters.h"
#include "frame/ProgramRunner.h"

int main() {
    return kw::frame::RunProgram(kw::frame::BilctrProfile(), [](kw::frame::ProgramContext& ctx) {
        kw::bilctr::BilctrSession session(ctx);
        kw::bilctr::RunBillingCenters(session);
    });
}
