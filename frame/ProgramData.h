#pragma once
// The data services every program shares beyond its start-up: the index kit
// and the shared index variables, the results of PrepareFileNames, and the
// customer working record with its file.
#include "data/CustomerFile.h"
#include "data/FileTable.h"
#include "data/IndexAccess.h"
#include "indexkit/IndexKit.h"
#include "frame/ProgramContext.h"
#include "print/Printer.h"

namespace kw::frame {

class ProgramData {
public:
    explicit ProgramData(ProgramContext& ctx);
    ProgramData(const ProgramData&) = delete;
    ProgramData& operator=(const ProgramData&) = delete;

    ProgramContext& ctx;
    indexkit::IndexKit kit;
    data::IndexKitAdapter<indexkit::IndexKit> kitPort;
    data::IndexVariables indexVars;
    data::IndexAccess index;
    data::FilePaths paths;  // the results of the last PrepareFileNames
    data::CustomerState customerState;
    data::CustomerFile customers;
    print::Printer printer;  // the print stream; a failed write ends the run (PrinterFailure.h)
};

}  // namespace kw::frame
