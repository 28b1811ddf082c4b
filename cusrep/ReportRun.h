#pragma once
// One report run: department names, the sort of the customer file into the
// result file, the printing, and the end of the run.
#include <string>

#include "cusrep/CusrepSession.h"

namespace kw::cusrep {

// Runs the report the choices describe; returns to the first menu afterwards
// (also after a sort error or an empty selection).
void RunReport(CusrepSession& session);

// The sort command of the choices, for the customer data path, its record
// length and the workstation tag.
std::string BuildSortCommand(const ReportChoices& choices, const std::string& dataPath,
                             int recordLength, const std::string& resultFile,
                             const std::string& workstationTag);

// The result file name: drive and colon of the customer data path + "TSC1." + tag.
std::string ResultFileName(const std::string& dataPath, const std::string& workstationTag);

}  // namespace kw::cusrep
