// windemo: drives the window library in a real terminal (or headless with a
// key script): a numbered menu, a scrolling list of 50 rows, a form and a
// labelled table. Esc on the menu ends the program. Not installed.
#include <cstdio>
#include <memory>
#include <string>

#include "base/Dates.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/KeySource.h"
#include "platform/ProgramEnd.h"
#include "platform/Settings.h"
#include "screen/Messages.h"
#include "screen/Screen.h"
#include "screen/ScreenSave.h"
#include "screen/Window.h"

namespace {

using kw::screen::Screen;
using kw::screen::WindowRecord;

// The default key tables of KW3.MAS.
kw::screen::KeyTables DemoKeyTables() {
    // The codes are kept as texts, so the leading zero tells two keys apart: "072" is the scan
    // code of the Up arrow, while "72" would be the character code of H. Tables 0 and 9 are left
    // empty so that the ones after them keep their numbers.
    kw::screen::KeyTables t;
    t.tables = {
        {},
        {{"27", "ESC"}},
        {{"43", "PLUS"}},
        {{"9", "TAB"}},
        {{"072", "UP"}, {"075", "LFT"}, {"077", "RHT"}, {"080", "DOWN"}},
        {{"45", "HYPHEN"}},
        {{"42", "STAR"}},
        {{"13", "CR"}, {"073", "PGUP"}, {"081", "PGDN"}},
        {{"42", "STAR"}},
        {},
        {{"32", "SPCBR"}},
    };
    return t;
}

// First and last bound the rows the cursor may reach, top and bottom the rows in view. The
// scrolling list passes 1, 50, 1, 10: fifty rows, ten of them shown at once. The cursor starts on
// the top row in view.
void Rows(WindowRecord& w, int first, int last, int top, int bottom) {
    w.FirstRow = first;
    w.LastRow = last;
    w.TopRow = top;
    w.BottomRow = bottom;
    w.CurRow = top;
}

// The columns in view are the same as the columns in reach, so these windows have no columns to
// scroll to sideways.
void Columns(WindowRecord& w, int first, int last) {
    w.FirstCol = w.LeftCol = w.CurCol = first;
    w.LastCol = w.RightCol = last;
}

// The main menu; returns the item chosen, 0 for Esc.
int MainMenu(Screen& s) {
    // This is a reference to the one window record of the screen, which the menu and the three
    // windows all fill in turn. Assigning a new record first wipes what the last window left, such
    // as the list's ScrollAllowed, so it has to come before any other setting.
    WindowRecord& w = s.window;
    w = WindowRecord{};
    w.SizeCells(3, 1);
    w.Cell(0, 1) = "Window Demo         ";
    w.Cell(1, 1) = "1 Scrolling List";
    w.Cell(2, 1) = "2 Form";
    w.Cell(3, 1) = "3 Table";
    Rows(w, 1, 3, 1, 3);
    Columns(w, 1, 1);
    w.Style = 5;
    w.Layout = 1;
    w.ScreenTop = 6;
    w.ScreenLeft = 30;
    w.PickOnMatch = true;
    // The menu saves the screen in slot 1 and the other windows use slot 2. Those three can share
    // a slot because only one of them runs at a time and each restores it before it returns.
    kw::screen::SaveScreenSlot(s, 1, 2, 1, 21, 80);
    kw::screen::ShowKeyBar(s, "<Arrows> Move  <Enter> Select  <Esc> Exit");
    kw::screen::ShowMessage(s, "Select Option");
    // This setting belongs to the input, not to the window record, so resetting the record does
    // not clear it. The form changes it to "103", and setting it here on each pass puts "1" back.
    // The list and the table set nothing and run with this value.
    s.input.ExitKeyTables = "1";
    kw::screen::RunWindow(s, 0);
    // Row numbers match the numbers in the item texts and the cases in Run, so the row can be
    // returned as it is.
    int chosen = w.CurRow;
    kw::screen::RestoreScreenSlot(s, 1);
    return chosen;
}

void ScrollingList(Screen& s) {
    WindowRecord& w = s.window;
    w = WindowRecord{};
    w.SizeCells(50, 1);
    w.Cell(0, 1) = "Customers           ";
    for (int r = 1; r <= 50; ++r) w.Cell(r, 1) = "Customer " + std::to_string(r);
    Rows(w, 1, 50, 1, 10);
    Columns(w, 1, 1);
    w.Style = 0;
    w.Layout = 1;
    w.ScrollAllowed = true;
    w.ScreenTop = 5;
    w.ScreenLeft = 10;
    kw::screen::SaveScreenSlot(s, 2, 2, 1, 21, 80);
    kw::screen::ShowKeyBar(s, "<Arrows> <PgUp> <PgDn> Move  <Enter> Pick  <Esc> Back");
    kw::screen::ShowMessage(s, "Pick a Customer");
    kw::screen::RunWindow(s, 0);
    int chosen = w.CurRow;
    kw::screen::RestoreScreenSlot(s, 2);
    // The record still holds its cells after the screen is restored; they last until the menu
    // resets it. Row 0 means Esc, and without the test the message would name the heading cell.
    if (chosen != 0) kw::screen::ShowMessage(s, "Picked " + w.CellText(chosen, 1));
}

void Form(Screen& s) {
    WindowRecord& w = s.window;
    w = WindowRecord{};
    w.SizeCells(3, 1);
    w.Cell(0, 0) = "Option          ";
    w.Cell(0, 1) = "Answer  ";
    w.Cell(1, 0) = "Print tickets?";
    w.Cell(2, 0) = "Copies";
    w.Cell(3, 0) = "From date";
    w.Cell(1, 1) = "N";
    w.Cell(2, 1) = "  1";
    w.Cell(3, 1) = "01/01/95";
    // The first argument is the row of the answer being defined: 1 for the "N", 2 for the copies,
    // 3 for the date. The copies start as "  1", which fills the three places of their field.
    w.SetFieldDef(1, "L", 1, 0);
    w.SetFieldDef(2, "PI", 3, 0, "R");
    w.SetFieldDef(3, "D", 6, 0);
    Rows(w, 1, 3, 1, 3);
    // Only column 1 can be reached, which keeps the cursor off the labels in column 0.
    Columns(w, 1, 1);
    w.Style = 1;
    w.Layout = 3;
    w.RowSpacing = 2;
    w.ScreenTop = 6;
    w.ScreenLeft = 40;
    w.FieldAxis = 1;
    kw::screen::SaveScreenSlot(s, 2, 2, 1, 21, 80);
    kw::screen::ShowKeyBar(s, "Type to change  <Tab> Done  <Esc> Back");
    kw::screen::ShowMessage(s, "Fill in the Form");
    s.input.ExitKeyTables = "103";
    kw::screen::RunWindow(s, 1);
    // Esc leaves row 0; the answers are then not reported, and the next reset of the record drops
    // them.
    bool done = w.CurRow != 0;
    kw::screen::RestoreScreenSlot(s, 2);
    if (done) {
        kw::screen::ShowMessage(s, "Tickets " + w.CellText(1, 1) + ", copies " + w.CellText(2, 1) +
                                       ", from " + w.CellText(3, 1));
    }
}

void Table(Screen& s) {
    WindowRecord& w = s.window;
    w = WindowRecord{};
    w.SizeCells(12, 4);
    w.Cell(0, 0) = "No";
    w.Cell(0, 1) = "Name          ";
    w.Cell(0, 2) = "City      ";
    w.Cell(0, 3) = "Zip  ";
    w.Cell(0, 4) = "Route";
    const char* names[] = {"Adams",  "Baker",  "Carter", "Dunn",  "Evans", "Fox",
                           "Garcia", "Harris", "Irwin",  "Jones", "King",  "Lopez"};
    const char* cities[] = {"Boise", "Reno", "Tulsa", "Ogden"};
    for (int r = 1; r <= 12; ++r) {
        w.Cell(r, 0) = std::to_string(r);
        w.Cell(r, 1) = names[r - 1];
        // The remainder spreads four cities over twelve rows: row 1 gets Reno, row 4 gets Boise.
        // Routes work the same way with three values, so row 1 is on route 2 and row 3 on route 1.
        w.Cell(r, 2) = cities[r % 4];
        w.Cell(r, 3) = std::to_string(83700 + r * 7);
        w.Cell(r, 4) = std::to_string(r % 3 + 1);
    }
    Rows(w, 1, 12, 1, 8);
    Columns(w, 1, 4);
    w.Style = 0;
    w.Layout = 4;
    w.ScrollAllowed = true;
    w.ScreenTop = 5;
    w.ScreenLeft = 15;
    kw::screen::SaveScreenSlot(s, 2, 2, 1, 21, 80);
    kw::screen::ShowKeyBar(s, "<Arrows> Move  <Enter> Pick  <Esc> Back");
    kw::screen::ShowMessage(s, "Type a Name's First Letter");
    kw::screen::RunWindow(s, 0);
    // The cursor moves over columns 1 to 4, so both row and column are needed to name the cell
    // picked, which may be a city or a zip and not the name.
    int row = w.CurRow;
    int col = w.CurCol;
    kw::screen::RestoreScreenSlot(s, 2);
    if (row != 0) kw::screen::ShowMessage(s, "Picked " + w.CellText(row, col));
}

// Each pass builds the menu afresh and runs the window chosen. Item 0 is the one way to return
// from here; a ProgramEnd thrown below passes through to main.
void Run(Screen& s) {
    kw::screen::ShowHeader(s, "WINDEMO", "Window Library Demo", "01/31/95");
    for (;;) {
        switch (MainMenu(s)) {
            case 0:
                return;
            case 1:
                ScrollingList(s);
                break;
            case 2:
                Form(s);
                break;
            case 3:
                Table(s);
                break;
            default:
                break;
        }
    }
}

}  // namespace

// Builds the parts in the order they need each other: clock and display from the settings, keys
// from the display, then the screen from all of them. A failure before the screen exists goes
// straight to stderr.
int main() {
    kw::platform::Settings settings = kw::platform::Settings::FromEnvironment();
    auto clock = kw::platform::MakeClock(settings.clock);
    if (!clock) {
        std::fprintf(stderr, "%s\n", clock.message().c_str());
        return kw::platform::kExitFatal;
    }
    auto madeDisplay = kw::platform::MakeDisplay(settings);
    if (!madeDisplay) {
        std::fprintf(stderr, "%s\n", madeDisplay.message().c_str());
        return kw::platform::kExitFatal;
    }
    std::unique_ptr<kw::platform::Display> display = std::move(madeDisplay.value());
    std::unique_ptr<kw::platform::KeySource> keys = kw::platform::MakeKeySource(settings, *display);
    kw::base::DateTexts dates;
    Screen s(*display, *keys, **clock, dates);
    s.keyTables = DemoKeyTables();
    s.companyName = "Window Library Demo";
    int status = kw::platform::kExitNormal;
    std::string message;
    try {
        // On a normal return the screen is cleared. A ProgramEnd skips the clearing, so the last
        // picture is still there for the snapshot below.
        Run(s);
        s.video.ClearRect(1, 1, 25, 80);
    } catch (const kw::platform::ProgramEnd& end) {
        status = end.status;
        message = end.message;
    }
    // Both ways out come through here. Pending output is flushed and the snapshot taken while the
    // display is still in use, and only then is the terminal restored.
    s.video.Flush();
    s.video.Snapshot();
    display->Restore();
    // Held back until the terminal is restored, so that the message is not written into the
    // program's screen.
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
