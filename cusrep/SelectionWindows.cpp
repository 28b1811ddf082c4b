/*
 * Fills a window record with a form and runs the one held by the screen: SetUpForm comes first,
 * then RunForm, and the caller reads the answers from column 1.
 */
#include "cusrep/SelectionWindows.h"

#include "screen/MenuSetup.h"
#include "screen/Messages.h"
#include "screen/Window.h"

namespace kw::cusrep {

void SetUpForm(screen::WindowRecord& w, const std::string& heading, const std::string& valueHeading,
               const std::vector<FormRow>& rows, int shown, int top, int left, int style) {
    w = screen::WindowRecord{};
    const int count = static_cast<int>(rows.size());
    w.SizeCells(count, 1);
    w.Cell(0, 0) = heading;
    w.Cell(0, 1) = valueHeading;
    for (int r = 1; r <= count; ++r) {
        // Row 0 of the cells holds the headings, so form row r comes from entry r - 1.
        const FormRow& row = rows[static_cast<std::size_t>(r - 1)];
        w.Cell(r, 0) = row.label;
        w.Cell(r, 1) = row.initial;
        w.SetFieldDef(r, row.type, row.width, 0);
    }
    w.FirstRow = w.TopRow = 1;
    w.LastRow = count;
    // With shown below the row count, the remaining rows exist but stay out of view.
    w.BottomRow = shown;
    screen::PlaceWindow(w, top, left, style);
    w.Layout = 3;
    w.ScrollAllowed = false;
    w.PickOnMatch = false;
    w.FieldAxis = 1;
}

bool RunForm(screen::Screen& s, const std::string& message) {
    screen::ShowKeyBar(s, "<Esc>");
    screen::ShowMessage(s, message);
    s.input.ExitKeyTables = "103400";
    screen::RunWindow(s, 1);
    return s.window.CurRow != 0;
}

}  // namespace kw::cusrep
