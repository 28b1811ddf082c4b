#pragma once
// What differs between the programs' start-ups.
#include <string>

namespace kw::frame {

struct ProgramProfile {
    std::string ownProgramFile;  // released from the network log at start-up
    std::string exitProgram;     // started in this program's place at the end
    int businessItems = 8;       // items of KwB1.Mas read
    bool setsUpPrinter = true;
    bool makesWorkFiles = true;  // its runs sort into work files beside the customer file
    int keyTableFileNo = 1;      // file number KW3.MAS is read under
    enum class ClosingOrder {
        PrinterReleaseKeys,   // printer set-up, release own file, load key tables
        PrinterKeysRelease,   // printer set-up, load key tables, release own file
        ReleaseKeys,          // release own file, load key tables
    } closingOrder = ClosingOrder::PrinterReleaseKeys;
};

ProgramProfile CusrepProfile();
ProgramProfile StmprtProfile();
ProgramProfile BilctrProfile();

}  // namespace kw::frame
