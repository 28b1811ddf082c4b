#pragma once
// One customer's statement: the decision, the operator's print-or-skip
// choice, the heading, the opening notices, the entries in two columns, the
// filling of the last page and its foot. The run sends the pitch string
// before the first statement and closes the print job at its end.
#include <string_view>

#include "stmprt/StatementSession.h"

namespace kw::stmprt {

// The key bar of the print-or-skip prompt.
inline constexpr std::string_view kPrintOrSkipKeys = "<P>=print      <S>=skip      <Esc>=cancel";

// The statement of the customer in the working copy, whose items are found
// under runState.ItemKeyCode in the item file (open with its index as file
// 2). Sets statement.StatementGoesOut; Esc at the print-or-skip prompt also
// sets runState.RunCancelled.
void PrintStatement(StatementSession& session);

// The print-or-skip prompt (with PauseEach): true for "P"; false for "S"
// and for Esc, which also cancels the run. Any other answer is asked again.
bool AskPrintOrSkip(StatementSession& session);

}  // namespace kw::stmprt
