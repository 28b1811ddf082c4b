/*
 * Puts a menu and then a three-field form on the screen and copies the answers into
 * session.choices. Leaving the form returns to the menu, so the three form answers are stored only
 * after a completed form. They are read back from the shared window by row number, so the form's
 * rows and the CellText calls must stay in the same order.
 */
#include "cusrep/LabelQuestions.h"

#include "cusrep/SelectionWindows.h"
#include "data/FileTable.h"

namespace kw::cusrep {

namespace {

constexpr int kVipCards = 3;

int LabelMenu(screen::Screen& s) {
    s.video.ClearRect(14, 14, 20, 79);
    screen::SetUpMenu(s.window, "Label Selections            ",
                      {"1   Mailing Labels          ", "2   Rolodex Cards           ",
                       "3   V.I.P. Customer Cards   "},
                      3, 15, 16, 5);
    return screen::RunMenu(s, "Select Option", "1");
}

bool LabelFormat(screen::Screen& s, int labelKind) {
    // The bar code answer starts as "Y" for V.I.P. cards and "N" for the other kinds.
    SetUpForm(s.window, "LABEL FORMAT                               ", "   ",
              {{"Print Bar Coded Phone Number? (Y,N)", "L", 1, labelKind == kVipCards ? "Y" : "N"},
               {"The Label Left Margin", "PI", 1, "0"},
               {"Total 1/6 inch lines on each Form", "PI", 2, "10"}},
              3, 16, 67, 2);
    return RunForm(s, "Enter Label Formats, then press <Tab>");
}

}  // namespace

bool LabelQuestions(CusrepSession& session) {
    screen::Screen& s = session.ctx.screen;
    ReportChoices& c = session.choices;
    for (;;) {
        c.LabelKind = LabelMenu(s);
        if (c.LabelKind == 0) return false;
        if (!LabelFormat(s, c.LabelKind)) continue;
        const auto& w = s.window;
        c.BarcodePhone = w.CellText(1, 1);
        c.LabelMargin = static_cast<int>(data::NumericValueOf(w.CellText(2, 1)));
        c.LabelLines = static_cast<int>(data::NumericValueOf(w.CellText(3, 1)));
        return true;
    }
}

}  // namespace kw::cusrep
