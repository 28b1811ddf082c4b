/*
 * Fills the window record with a one-column menu and runs it with its help and message lines.
 * SetUpMenu must come before RunMenu, which works on whatever the screen's window record holds.
 */
#include "screen/MenuSetup.h"

#include "screen/Messages.h"
#include "screen/Window.h"

namespace kw::screen {

void PlaceWindow(WindowRecord& w, int top, int left, int style) {
    w.FirstCol = w.LastCol = w.LeftCol = w.RightCol = 1;
    w.CurRow = w.CurCol = 1;
    w.ScreenTop = top;
    w.ScreenLeft = left;
    w.Style = style;
}

void SetUpMenu(WindowRecord& w, const std::string& title, const std::vector<std::string>& items,
               int shown, int top, int left, int style) {
    // Starting from a fresh record keeps settings of an earlier window out of the menu.
    w = WindowRecord{};
    w.SizeCells(static_cast<int>(items.size()), 1);
    w.Cell(0, 1) = title;
    for (std::size_t i = 0; i < items.size(); ++i) w.Cell(static_cast<int>(i) + 1, 1) = items[i];
    w.FirstRow = w.TopRow = 1;
    w.LastRow = w.BottomRow = shown;
    PlaceWindow(w, top, left, style);
    w.Layout = 1;
    w.ScrollAllowed = false;
    w.PickOnMatch = true;
}

int RunMenu(Screen& s, const std::string& message, const std::string& exitKeys,
            const std::string& infoLine) {
    // The key bar goes first because it clears everything from row 22 down.
    ShowKeyBar(s, "<Esc>");
    if (!infoLine.empty()) ShowInfoLine(s, infoLine);
    ShowMessage(s, message);
    s.input.ExitKeyTables = exitKeys;
    RunWindow(s, 0);
    return s.window.CurRow;
}

}  // namespace kw::screen
