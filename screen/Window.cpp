#include "screen/Window.h"

#include <algorithm>
#include <cctype>

#include "base/DecimalReal.h"
#include "platform/Memory.h"
#include "screen/FieldEditor.h"
#include "screen/FieldValue.h"
#include "screen/Messages.h"
#include "screen/WindowDraw.h"

namespace kw::screen {

namespace {

const std::string kDefaultSelection = "1004007001";

// Upper case, without leading blanks.
std::string SearchForm(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    std::string form = start == std::string::npos ? std::string() : text.substr(start);
    for (char& ch : form) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return form;
}

// The whole number at the start of a field-definition text (leading blanks skipped).
int NumberOf(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    int number = 0;
    for (; i != std::string::npos && i < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[i]));
         ++i) {
        number = number * 10 + (text[i] - '0');
        if (number > 1000) break;  // far beyond any field the editor can hold
    }
    return number;
}

// After CurRow moved by one: keeps the bar inside the view, scrolling by one
// row where that is allowed. The bar never wraps around.
void AdjustRows(Screen& s) {
    WindowRecord& w = s.window;
    if (w.CurRow > w.BottomRow) {
        if (w.ScrollAllowed && w.BottomRow < w.LastRow) {
            ++w.TopRow;
            ++w.BottomRow;
            DrawItems(s);
        } else {
            w.CurRow = w.BottomRow;
        }
    } else if (w.CurRow < w.TopRow) {
        if (w.ScrollAllowed && w.TopRow > w.FirstRow) {
            --w.TopRow;
            --w.BottomRow;
            DrawItems(s);
        } else {
            w.CurRow = w.TopRow;
        }
    }
}

void Page(Screen& s, bool up) {
    WindowRecord& w = s.window;
    int page = w.BottomRow - w.TopRow + 1;
    if (up) {
        if (w.TopRow == w.FirstRow) {
            w.CurRow = w.TopRow;
        } else if (w.CurRow - page <= w.FirstRow || w.TopRow - page <= w.FirstRow) {
            w.TopRow = w.CurRow = w.FirstRow;
            w.BottomRow = w.FirstRow + page - 1;
        } else {
            w.TopRow -= page;
            w.BottomRow -= page;
            w.CurRow -= page;
        }
    } else {
        if (w.BottomRow == w.LastRow) {
            w.CurRow = w.BottomRow;
        } else if (w.CurRow + page >= w.LastRow || w.BottomRow + page >= w.LastRow) {
            w.CurRow = w.BottomRow = w.LastRow;
            w.TopRow = w.LastRow - page + 1;
        } else {
            w.TopRow += page;
            w.BottomRow += page;
            w.CurRow += page;
        }
    }
    DrawItems(s);
}

// Looks for the first row whose cell in the current column begins with
// what was typed (one character in a menu, the whole text in mode 3) and
// makes it current, shifting the view just enough to show it.
bool Search(Screen& s, int mode) {
    WindowRecord& w = s.window;
    std::string wanted = SearchForm(s.input.LastEntry);
    if (wanted.empty()) return false;
    std::size_t n = mode == 3 ? wanted.size() : 1;
    wanted = wanted.substr(0, n);
    for (int r = w.FirstRow; r <= w.LastRow; ++r) {
        if (SearchForm(w.CellText(r, w.CurCol)).substr(0, n) != wanted) continue;
        w.CurRow = r;
        bool shifted = false;
        int rows = w.BottomRow - w.TopRow;
        if (r < w.TopRow) {
            w.TopRow = r;
            w.BottomRow = r + rows;
            shifted = true;
        } else if (r > w.BottomRow) {
            w.BottomRow = r;
            w.TopRow = r - rows;
            shifted = true;
        }
        int cols = w.RightCol - w.LeftCol;
        if (w.CurCol < w.LeftCol) {
            w.LeftCol = w.CurCol;
            w.RightCol = w.CurCol + cols;
            shifted = true;
        } else if (w.CurCol > w.RightCol) {
            w.RightCol = w.CurCol;
            w.LeftCol = w.CurCol - cols;
            shifted = true;
        }
        if (shifted) DrawWindow(s);
        return true;
    }
    return false;
}

// Edits the current cell of a form with the field editor, the key that
// started the edit being its first keystroke, and stores the value typed.
void EditCell(Screen& s) {
    WindowRecord& w = s.window;
    std::string cell = SearchForm(w.CellText(w.CurRow, w.CurCol));
    if (!cell.empty() && cell[0] == '\x01') return;  // a cell that cannot be edited
    int index = w.FieldAxis == 2 ? w.CurCol : w.CurRow;
    std::string type = w.FieldDef(index, 1);
    int width = NumberOf(w.FieldDef(index, 2));
    int decimals = NumberOf(w.FieldDef(index, 3));
    std::string justification = w.FieldDef(index, 4);
    EditField(s, w.CellScreenCol, w.CellScreenRow, type, width, decimals);
    if (!s.input.LastEntry.empty()) {
        StoreFieldValue(s, w.CurRow, w.CurCol, type, width, decimals, justification);
    }
}

// The keys a window acts on by name. Returns true when the window ends.
bool WindowKey(Screen& s, int mode, const std::string& key) {
    WindowRecord& w = s.window;
    bool backward = key == "UP" || key == "LFT" || key == "PGUP";
    int step = backward ? -1 : 1;
    if (key == "UP" || key == "DOWN") {
        if (mode != 4) {
            w.CurRow += step;
            AdjustRows(s);
            return false;
        }
        if (!w.EdgeExit) return false;
        w.WindowIndex += step;
        w.EdgeExit = false;
        return true;
    }
    if (key == "PGUP" || key == "PGDN") {
        if (mode == 4) return false;
        if (!w.ScrollAllowed) return true;
        Page(s, backward);
        return false;
    }
    if (key == "LFT" || key == "RHT") {
        if (mode == 4) return false;
        if (w.EdgeExit) {
            w.WindowIndex += step;
            w.EdgeExit = false;
            return true;
        }
        w.CurCol = std::clamp(w.CurCol + step, std::min(w.LeftCol, w.RightCol),
                              std::max(w.LeftCol, w.RightCol));
        return false;
    }
    if (key == "CR") {
        if (mode == 1) {
            ++w.CurRow;  // Enter moves a form to its next field
            AdjustRows(s);
            return false;
        }
        return mode != 4;
    }
    if (key == "SPCBR" || key == "TAB") return true;
    return mode != 4;  // PLUS, HYPHEN, STAR
}

bool IsWindowKey(const std::string& key) {
    static const char* const kKeys[] = {"UP",   "DOWN", "LFT",  "RHT", "PLUS", "HYPHEN",
                                        "PGUP", "PGDN", "STAR", "CR",  "TAB",  "SPCBR"};
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

// Any other key: a form edits the cell, a menu searches. Returns true when
// the window ends.
bool OtherKey(Screen& s, int mode) {
    WindowRecord& w = s.window;
    switch (mode) {
        case 1:
            EditCell(s);
            DrawCurrentCell(s, w.ItemAttr);
            ++w.CurRow;
            AdjustRows(s);
            return false;
        case 3:
            EditCell(s);
            DrawCurrentCell(s, w.ItemAttr);
            return Search(s, mode) && w.PickOnMatch;
        case 2:
            DrawCurrentCell(s, w.ItemAttr);
            return Search(s, mode) && w.PickOnMatch;
        default:
            return false;
    }
}

void RunKeys(Screen& s, int mode, const std::string& selection) {
    WindowRecord& w = s.window;
    for (;;) {
        s.input.EchoOn = false;
        s.input.ExitKeyTables = selection;
        s.video.SetCursorShape(14, 14);
        InputField(s, 80, 25, "A", 1, 0);
        const std::string key = s.input.LastEntry;
        if (key == "!") {
            PrintAt(s, 1, 1,
                    base::DecimalReal::FromInt(platform::FreeMemoryBytes()).ToText() + " Bytes ");
            continue;
        }
        if (key == "ESC") {
            w.CurRow = 0;
            return;
        }
        bool ends;
        if (IsWindowKey(key)) {
            DrawCurrentCell(s, w.ItemAttr);
            ends = WindowKey(s, mode, key);
        } else {
            ends = OtherKey(s, mode);
        }
        DrawCurrentCell(s, w.BarAttr);
        if (ends) return;
    }
}

}  // namespace

std::string WindowKeySelection(const std::string& selection) {
    if (selection.empty()) return kDefaultSelection;
    if (selection.size() < 9) return selection + kDefaultSelection.substr(selection.size());
    return selection;
}

int RunWindow(Screen& s, int mode) {
    if (mode == 0) mode = 2;
    DrawWindow(s);
    std::string selection = WindowKeySelection(s.input.ExitKeyTables);
    if (mode >= 1 && mode <= 4) RunKeys(s, mode, selection);
    s.video.SetCursorShape(12, 13);
    return mode;
}

}  // namespace kw::screen
