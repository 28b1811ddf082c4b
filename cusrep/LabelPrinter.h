#pragma once
// Report format 1: mailing labels, rolodex cards and V.I.P. cards, with the
// telephone number as a bar code when asked; refusals listed on the screen.
#include <string>

#include "cusrep/CusrepSession.h"
#include "cusrep/SelectedCustomers.h"

namespace kw::cusrep {

void PrintLabels(CusrepSession& session, SelectedCustomers& customers);

// The label form-length string for a printer type and a form length in lines.
std::string LabelFormLength(int printerType, int labelLines, const std::string& formShort);
// The lines of the label form in force after that string: 0 where it is not
// known (no form length given, or a printer without form-length codes).
int LabelFormLines(int printerType, int labelLines);

}  // namespace kw::cusrep
