#pragma once
// The state of the statement program for its whole run: the program context
// and data services, the stored settings, the settings of the current run,
// the run state, the A/R working copies, the department names and the state
// of the statement being printed.
#include <set>
#include <string>

#include "data/ArItemWalk.h"
#include "data/ArRecords.h"
#include "data/DepartmentNames.h"
#include "data/StatementSettings.h"
#include "data/TableCopy.h"
#include "frame/ProgramContext.h"
#include "frame/ProgramData.h"

namespace kw::stmprt {

// The fixed file numbers of the statement program (the item file is
// kItemFileNo 2, the settings file kSettingsFileNo 12).
constexpr int kCustomerFileNo = 1;
constexpr int kTermsFileNo = 3;
constexpr int kMessageFileNo = 5;
constexpr int kDepartmentFileNo = 6;
constexpr int kListFileNo = 7;

// The settings of one run, set by the run settings form.
struct RunSettings {
    std::string StatementDate;  // "MM/DD/YY", printed on the statements
    std::string NextBillDate;   // "MM/DD/YY", next billing / finance-charge date
    bool CreditOnly = false;    // only customers whose balance is below zero
    bool PastDueNotice = false;
    bool PtdFcNotice = false;
    bool PauseEach = false;  // ask print or skip before each statement
};

// The state of one statement run, reset at its start.
struct RunState {
    int RunChoice = 0;  // 1 everyone, 2 one customer, 3 one billing cycle
    bool EveryoneRun = false;
    std::string CycleCode = "  ";
    int SortMode = 0;
    int OneCustomerRecord = 0;
    std::string ListFileName;
    unsigned ListCount = 0;
    bool RunCancelled = false;  // Esc at a pause prompt
    std::string ItemKeyCode;    // the customer's Code padded to 10: the key of its items
    // The terms and message tables, read at their first use in the run.
    data::TableCopy Terms{data::kTermsFileEntry};
    data::TableCopy Messages{data::kMessageFileEntry};
    // The statement PDFs: why the first one failed (no more are tried in
    // the run after it), and how many printed statements have none.
    std::string PdfFailure;
    unsigned StatementsWithoutPdf = 0;
    int StatementRecord = 0;    // the record number of the customer being printed
    // The statement PDFs written in this run, and how many of them took the
    // record number into their names because another had taken the name.
    std::set<std::string> PdfNames;
    unsigned PdfNamesWithRecord = 0;
};

// The state of the statement being printed.
struct StatementState {
    int StatementPage = 0;
    int BodyLines = 0;             // lines used on the page's item area, from 1 after the heading
    bool RightColumnNext = false;  // the line is open at column 40 after a left entry
    std::string TermsLine;         // the customer's terms text
    std::string HeadingDate;       // the date of the heading (prefixed on plain paper)
    bool StatementGoesOut = false;
};

struct StatementSession {
    explicit StatementSession(frame::ProgramContext& context)
        : ctx(context),
          data(context),
          ar(context.screen, context.files, context.shared.FileTable, context.network) {}
    StatementSession(const StatementSession&) = delete;
    StatementSession& operator=(const StatementSession&) = delete;

    frame::ProgramContext& ctx;
    frame::ProgramData data;
    data::StatementSettings settings;  // the stored settings, loaded for each run and forms test
    RunSettings run;
    RunState runState;
    data::ArRecords ar;  // the A/R working copies and record operations
    data::DepartmentNames departmentNames;
    StatementState statement;
    // Set by the first payment printed and kept for the program run.
    std::string PaymentText;
};

}  // namespace kw::stmprt
