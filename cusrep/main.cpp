// CUSREP: customer master reports, labels, rolodex and V.I.P. cards.
#include "cusrep/CusrepSession.h"
#include "cusrep/Selection.h"
#include "frame/ProgramRunner.h"

int main() {
    return kw::frame::RunProgram(kw::frame::CusrepProfile(), [](kw::frame::ProgramContext& ctx) {
        kw::cusrep::CusrepSession session(ctx);
        kw::cusrep::RunCustomerReports(session);
    });
}
