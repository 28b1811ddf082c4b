#pragma once
// Menus in the window record, laid out the one way the programs' screens
// share: numbered or lettered items in one column under a title.
#include <string>
#include <vector>

#include "screen/Screen.h"
#include "screen/WindowRecord.h"

namespace kw::screen {

// Places a window of one value column at (top, left) in a frame style, the
// cursor on its first cell.
void PlaceWindow(WindowRecord& w, int top, int left, int style);

// Fills the window record with a menu (Layout 1, PickOnMatch, no scrolling):
// the items in column 1, the title in Cells(0, 1). Only the first `shown`
// items are offered (shown and reachable by typing).
void SetUpMenu(WindowRecord& w, const std::string& title, const std::vector<std::string>& items,
               int shown, int top, int left, int style);

// Runs the menu in the window record: "<Esc>" on the key-help bar, the
// information line when given, the message on row 25, the key tables for the
// window. Returns the item chosen, 0 for Esc; LastEntry holds the key that
// ended the menu.
int RunMenu(Screen& s, const std::string& message, const std::string& exitKeys,
            const std::string& infoLine = "");

}  // namespace kw::screen
