#pragma once
// The statement program's main loop and its settings screens: the main menu
// (everyone, one customer, one billing cycle, forms test), the box of the
// stored settings and the run settings form with its date check.
#include <functional>
#include <string>

#include "stmprt/StatementRun.h"
#include "stmprt/StatementSession.h"

namespace kw::stmprt {

// What the main menu calls for choices 1 to 3, with runState.RunChoice set:
// the statement run.
using StatementRunner = std::function<void(StatementSession&)>;

// The program's own part: the department names loaded once, then the main
// menu until it is left with Esc; returns after showing "Please Stand By..."
// on the key-help bar (the frame then hands over to the exit program).
void RunStatementMenu(StatementSession& session, const StatementRunner& run = RunStatements);

// LoadStmtSettings, then the box of rows 15 to 21 with the three message
// lines, the past-due notice and the period-to-date finance-charge notice.
void ShowStmtSettings(StatementSession& session);

// The title of the settings form for the run in runState: "PRINT EVERYONE",
// "PRINT CUSTOMER " + the chosen customer's code (the working copy), or
// "PRINT FOR BILLING CYCLE CODE = " + the cycle code entered.
std::string SettingsFormTitle(const StatementSession& session);

// The run settings form under title (left-justified in 50 characters), after
// the settings box. Returns true and sets session.run when the operator
// accepted the form, false when it was left with Esc. A next billing date
// before the statement date is refused with a message on the key-help bar and
// the form comes back with its values and the cursor on that date.
bool RunSettingsForm(StatementSession& session, const std::string& title);

// The next billing date the form proposes: today plus the whole number of
// days in StmtTexts(4) (0 or less, or blank, gives today), as "MM/DD/YY".
std::string ProposedNextBillDate(StatementSession& session);

}  // namespace kw::stmprt
