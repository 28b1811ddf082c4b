#pragma once
// The label questions of report format 1: the kind of form (mailing labels,
// rolodex cards, V.I.P. cards) and the LABEL FORMAT form (bar-coded phone
// number, left margin, form length in lines of 1/6 inch).
#include "cusrep/CusrepSession.h"

namespace kw::cusrep {

// Fills the label answers of session.choices. False (LabelKind 0) when the
// label menu is left with Esc; Esc on the form goes back to the menu.
bool LabelQuestions(CusrepSession& session);

}  // namespace kw::cusrep
