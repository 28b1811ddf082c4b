/*
 * Fills in one start-up profile for each of three programs. A field that a function leaves alone
 * keeps its default from ProgramProfile.h: makesWorkFiles stays true for all but BilctrProfile.
 */
#include "frame/ProgramProfile.h"

namespace kw::frame {

ProgramProfile CusrepProfile() {
    ProgramProfile p;
    p.ownProgramFile = "CUSREP.Exe";
    p.exitProgram = "MENU0";
    p.businessItems = 8;
    p.setsUpPrinter = true;
    p.keyTableFileNo = 19;
    p.closingOrder = ProgramProfile::ClosingOrder::PrinterReleaseKeys;
    return p;
}

ProgramProfile StmprtProfile() {
    ProgramProfile p;
    p.ownProgramFile = "STMPRT.Exe";
    p.exitProgram = "ARMENU";
    p.businessItems = 15;
    p.setsUpPrinter = true;
    p.keyTableFileNo = 10;
    p.closingOrder = ProgramProfile::ClosingOrder::PrinterKeysRelease;
    return p;
}

ProgramProfile BilctrProfile() {
    ProgramProfile p;
    p.ownProgramFile = "BILCTR.Exe";
    p.exitProgram = "CUSMNT";
    p.businessItems = 8;
    p.setsUpPrinter = false;
    p.makesWorkFiles = false;
    p.keyTableFileNo = 2;
    // Goes with setsUpPrinter false: this is the one closing order without a printer step.
    p.closingOrder = ProgramProfile::ClosingOrder::ReleaseKeys;
    return p;
}

}  // namespace kw::frame
