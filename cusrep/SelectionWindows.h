#pragma once
// The menus and forms of the selection screens, laid out the one way the
// program's screens share: menus of numbered or lettered items under a
// title, forms of labelled answer cells.
#include <string>
#include <vector>

#include "screen/MenuSetup.h"
#include "screen/Screen.h"

namespace kw::cusrep {

// One row of a form: its label, its answer field and the answer it starts with.
struct FormRow {
    std::string label;
    std::string type;
    int width = 1;
    std::string initial;
};

// Fills the window record with a form (Layout 3, labels in column 0, the
// answers in column 1, fields indexed by row, left-justified); `shown` rows
// are visible.
void SetUpForm(screen::WindowRecord& w, const std::string& heading, const std::string& valueHeading,
               const std::vector<FormRow>& rows, int shown, int top, int left, int style);

// Runs the form in the window record with "<Esc>" on the key-help bar, the
// message and key tables "103400" (Tab ends it). False on Esc.
bool RunForm(screen::Screen& s, const std::string& message);

}  // namespace kw::cusrep
