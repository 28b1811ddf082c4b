#pragma once
// The state of the customer report program for its whole run: the program
// context and data services, the choices of the current report, and the
// department names of the current run.
#include "cusrep/ReportChoices.h"
#include "data/DepartmentNames.h"
#include "frame/ProgramContext.h"
#include "frame/ProgramData.h"

namespace kw::cusrep {

// The fixed file numbers of a report run.
constexpr int kCustomerFileNo = 1;
constexpr int kTicketFileNo = 2;
constexpr int kResultFileNo = 3;
constexpr int kDepartmentFileNo = 5;

struct CusrepSession {
    explicit CusrepSession(frame::ProgramContext& context) : ctx(context), data(context) {}
    CusrepSession(const CusrepSession&) = delete;
    CusrepSession& operator=(const CusrepSession&) = delete;

    frame::ProgramContext& ctx;
    frame::ProgramData data;
    ReportChoices choices;
    data::DepartmentNames departmentNames;
    bool ticketFileOpen = false;  // opened by the run when the ticket answers need it
};

}  // namespace kw::cusrep
