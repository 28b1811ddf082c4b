#pragma once
// A statement run, from the main menu's choice to the end of the run: the
// customer and item files opened, the one-customer lookup or the billing-cycle
// prompt, the run settings form, the sort selection and the walk through the
// sorted list (or the one chosen customer), each customer handed to
// PrintStatement, and every file the run opened closed and released again.
//
// The caller (the main menu) sets session.runState.RunChoice (1 everyone, 2
// one customer, 3 one billing cycle) and calls RunStatements; nothing else of
// RunSettings or RunState needs setting beforehand: the run resets its state
// and the settings form (RunSettingsForm, called from here with the title of
// SettingsFormTitle) sets session.run. The run returns to the main menu
// whatever way it ends; the print job, when one was started, is closed.
#include <string>

#include "stmprt/StatementSession.h"

namespace kw::stmprt {

void RunStatements(StatementSession& session);

}  // namespace kw::stmprt
