/*
 * Paints the window described by the shared record onto the text page, working outward in:
 * geometry and colours first, then frame and headings, then cells. The full draw stores its
 * positions and attributes in the record, and the item and single-cell draws reuse them. Scrolling
 * by rows therefore needs only an item redraw, since row positions are worked out from TopRow each
 * time. A change of visible columns needs the full draw, because column positions are computed
 * only there.
 */
#include "screen/WindowDraw.h"

#include <algorithm>
#include <string>

#include "screen/BoxStyle.h"
#include "screen/WindowLayout.h"

namespace kw::screen {

namespace {

constexpr int kVerticalLine = 2;  // DrawVLine kinds: the line itself,
constexpr int kTopT = 4;          // the top T alone,
constexpr int kBottomT = 1;       // the bottom T alone

// Cuts or pads to exactly width characters, so a shorter text also wipes what stood in the cell:
// with width 3, "ABCDE" gives "ABC" and "A" gives "A" plus two blanks. A negative width counts as
// 0.
std::string Fit(const std::string& text, int width) {
    std::string fitted = text.substr(0, static_cast<std::size_t>(std::max(width, 0)));
    fitted.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return fitted;
}

std::string LeftTrimmed(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

// Right-justified in width: the last width characters of blanks + text.
std::string RightJustified(const std::string& text, int width) {
    // Padding with width blanks makes the string at least width long, so the subtraction below
    // cannot underflow. With width 4, "12" becomes two blanks and "12", while "12345" keeps its
    // tail "2345".
    std::string padded =
        std::string(static_cast<std::size_t>(std::max(width, 0)), ' ') + LeftTrimmed(text);
    return padded.substr(padded.size() - static_cast<std::size_t>(std::max(width, 0)));
}

// Gives 0 for a column outside the table, which makes Fit return an empty text.
int ColWidth(const WindowRecord& w, int col) {
    const auto& widths = w.geometry.colWidth;
    return col >= 0 && col < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(col)]
                                                             : 0;
}

int ColScreen(const WindowRecord& w, int col) {
    const auto& screens = w.geometry.colScreen;
    return col >= 0 && col < static_cast<int>(screens.size())
               ? screens[static_cast<std::size_t>(col)]
               : w.ScreenLeft;
}

void FramedBox(Screen& s, int row1, int col1, int row2, int col2, int joined) {
    s.video.SetAttribute(s.window.geometry.frameAttr);
    s.input.EchoOn = false;  // the box keeps the frame attribute
    DrawBox(s, row1, col1, row2, col2, joined);
}

// The divider left of cell (row, col) and the text of the cell in attr.
void DrawCell(Screen& s, int row, int col, int attr) {
    WindowRecord& w = s.window;
    int y = ItemScreenRow(w, row);
    int x = ColScreen(w, col);
    if (col != w.LeftCol && w.Layout >= 0) {
        std::string divider(1, DividerChar(w.Style));
        s.video.WriteTextInAttribute(y, x - 1, divider, w.geometry.frameAttr);
        // With spaced rows the divider is carried through the line above as well. The top row is
        // left out because the line above it is ScreenTop, the border row.
        if (RowStep(w) > 1 && row != w.TopRow) {
            s.video.WriteTextInAttribute(y - 1, x - 1, divider, w.geometry.frameAttr);
        }
    }
    s.video.WriteTextInAttribute(y, x, Fit(w.CellText(row, col), ColWidth(w, col)), attr);
    // EditCell opens the field editor at this position, so it must follow the current cell
    // whenever that cell is drawn.
    if (row == w.CurRow && col == w.CurCol) {
        w.CellScreenRow = y;
        w.CellScreenCol = x;
    }
}

void DrawColumnHeadings(Screen& s) {
    WindowRecord& w = s.window;
    const WindowGeometry& g = w.geometry;
    int headingLine = w.ScreenTop - 1;
    if (HasLabels(w.Layout)) {
        s.video.WriteTextInAttribute(headingLine, w.ScreenLeft - g.labelWidth,
                                     w.CellText(0, 0) + " ", g.titleAttr);
    }
    // Starts one past LeftCol because dividers stand only between columns, in the one-column gap
    // PlaceWindow leaves before each further column.
    for (int c = w.LeftCol + 1; c <= w.RightCol; ++c) {
        int x = ColScreen(w, c) - 1;
        s.video.SetAttribute(g.frameAttr);
        s.video.DrawVLine(w.ScreenTop - 2, x, 1, kTopT);
        s.video.DrawVLine(headingLine, x, 1, kVerticalLine);
        s.video.PutCross(w.ScreenTop, x);
        s.video.DrawVLine(g.bottomBorder, x, 1, kBottomT);
    }
    for (int c = w.LeftCol; c <= w.RightCol; ++c) {
        s.video.WriteTextInAttribute(headingLine, ColScreen(w, c),
                                     Fit(w.CellText(0, c), ColWidth(w, c)), g.titleAttr);
    }
}

}  // namespace

void DrawWindow(Screen& s) {
    WindowRecord& w = s.window;
    // Must come first: every border, width and column position used below is read from the
    // geometry it rebuilds.
    PlaceWindow(w);
    WindowGeometry& g = w.geometry;
    StyleColours colours = StyleColoursOf(w.Style);
    g.frameAttr = colours.frame;
    g.titleAttr = colours.title;
    w.BarAttr = colours.bar;
    w.ItemAttr = colours.item;
    SelectBoxStyle(s, w.Style);

    int headingLine = w.ScreenTop - 1;
    const std::string& title = w.CellText(0, 1);
    switch (w.Layout) {
        case -2:
            FramedBox(s, w.ScreenTop - 2, g.leftBorder, w.ScreenTop, g.rightBorder, 0);
            s.video.ClearRect(w.ScreenTop + 1, g.leftBorder + 1, g.bottomBorder - 1,
                              g.rightBorder - 1);
            s.video.WriteTextInAttribute(headingLine, w.ScreenLeft, title, g.titleAttr);
            break;
        case -1:
            s.video.ClearRect(w.ScreenTop + 1, g.leftBorder + 1, g.bottomBorder - 1,
                              g.rightBorder - 1);
            break;
        case 0:
            FramedBox(s, w.ScreenTop, g.leftBorder, g.bottomBorder, g.rightBorder, 0);
            // A blank title is skipped because here the title is written over the top border and
            // its spaces would cut a gap in it.
            if (title.find_first_not_of(' ') != std::string::npos) {
                s.video.WriteTextInAttribute(w.ScreenTop, w.ScreenLeft, title, g.titleAttr);
            }
            break;
        default:  // 1 to 4: a heading box with the item box hung under it
            FramedBox(s, w.ScreenTop - 2, g.leftBorder, w.ScreenTop, g.rightBorder, 0);
            // Shares row ScreenTop with the heading box above. Layouts 2 and 4 get their heading
            // texts later, from DrawItems.
            FramedBox(s, w.ScreenTop, g.leftBorder, g.bottomBorder, g.rightBorder, 1);
            if (w.Layout == 1 || w.Layout == 3) {
                s.video.WriteTextInAttribute(headingLine, w.ScreenLeft, title, g.titleAttr);
            }
            if (w.Layout == 3) {
                s.video.WriteTextInAttribute(headingLine, w.ScreenLeft - g.labelWidth,
                                             w.CellText(0, 0) + " ", g.titleAttr);
            }
            break;
    }

    if (w.ItemAttr > 1) {
        int width = g.rightBorder - g.leftBorder - 1;
        if (width > 0) {
            std::string blanks(static_cast<std::size_t>(width), ' ');
            for (int row = w.ScreenTop + 1; row < g.bottomBorder; ++row) {
                s.video.WriteTextInAttribute(row, g.leftBorder + 1, blanks, w.ItemAttr);
            }
        }
    }
    DrawItems(s);
}

void DrawItems(Screen& s) {
    WindowRecord& w = s.window;
    const WindowGeometry& g = w.geometry;
    if (HasColumnHeadings(w.Layout)) DrawColumnHeadings(s);
    // One less than labelWidth, so a label plus its trailing blank ends just before ScreenLeft.
    int labelLength = static_cast<int>(w.CellText(0, 0).size());
    for (int r = w.TopRow; r <= w.BottomRow; ++r) {
        if (HasLabels(w.Layout)) {
            s.video.WriteTextInAttribute(ItemScreenRow(w, r), w.ScreenLeft - g.labelWidth,
                                         RightJustified(w.CellText(r, 0), labelLength) + " ",
                                         w.ItemAttr);
        }
        for (int c = w.LeftCol; c <= w.RightCol; ++c) {
            bool current = r == w.CurRow && c == w.CurCol;
            DrawCell(s, r, c, current ? w.BarAttr : w.ItemAttr);
        }
    }
}

void DrawCurrentCell(Screen& s, int attr) {
    WindowRecord& w = s.window;
    // Also covers CurRow 0, the value left after Esc, since the visible rows normally start at 1
    // or later.
    if (w.CurRow < w.TopRow || w.CurRow > w.BottomRow) return;
    if (w.CurCol < w.LeftCol || w.CurCol > w.RightCol) return;
    DrawCell(s, w.CurRow, w.CurCol, attr);
}

}  // namespace kw::screen
