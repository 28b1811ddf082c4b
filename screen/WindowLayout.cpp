#include "screen/WindowLayout.h"

#include <algorithm>

namespace kw::screen {

namespace {

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// The widest run of `count` adjacent columns (their widths plus the one
// divider column between each two), over every position the run can take,
// so the frame keeps its size while the visible columns shift.
int WidestRun(const WindowRecord& w, int count) {
    const auto& width = w.geometry.colWidth;
    if (count <= 0) return 0;
    int first = std::max(w.FirstCol, 0);
    int last = std::max(first, w.LastCol - count + 1);
    int widest = 0;
    for (int start = first; start <= last; ++start) {
        int total = 0;
        for (int c = start; c < start + count && c <= w.LastCol; ++c) {
            if (c > start) total += 1;
            total += width[static_cast<std::size_t>(c)];
        }
        widest = std::max(widest, total);
    }
    return widest;
}

}  // namespace

int RowStep(const WindowRecord& w) { return w.RowSpacing <= 0 ? 1 : w.RowSpacing; }

int ItemScreenRow(const WindowRecord& w, int row) {
    return w.ScreenTop + 1 + (row - w.TopRow) * RowStep(w);
}

bool HasLabels(int layout) { return layout == 3 || layout == 4; }

bool HasColumnHeadings(int layout) { return layout == 2 || layout == 4; }

void PlaceWindow(WindowRecord& w) {
    WindowGeometry& g = w.geometry;
    int columns = std::max({w.LastCol, w.RightCol, 0}) + 2;
    g.colWidth.assign(static_cast<std::size_t>(columns), 0);
    g.colScreen.assign(static_cast<std::size_t>(columns), 0);
    for (int c = std::max(w.FirstCol, 0); c < columns; ++c) {
        g.colWidth[static_cast<std::size_t>(c)] = Length(w.CellText(0, c));
    }

    // The first visible column starts at ScreenLeft; each further one a
    // column after the end of the one before (that column holds the divider).
    int x = w.ScreenLeft;
    for (int c = std::max(w.LeftCol, 0); c <= w.RightCol && c < columns; ++c) {
        g.colScreen[static_cast<std::size_t>(c)] = x;
        x += g.colWidth[static_cast<std::size_t>(c)] + 1;
    }

    int inner = 0;
    int visible = w.RightCol - w.LeftCol + 1;
    switch (w.Layout) {
        case 2:
        case 4:
        case -1:
            inner = WidestRun(w, visible);
            break;
        case -2:
            inner = std::max(WidestRun(w, visible), Length(w.CellText(0, 1)));
            break;
        default:  // 0, 1, 3
            inner = Length(w.CellText(0, 1));
            break;
    }

    g.labelWidth = HasLabels(w.Layout) ? Length(w.CellText(0, 0)) + 1 : 0;
    g.rightBorder = w.ScreenLeft + inner;
    g.leftBorder = w.ScreenLeft - g.labelWidth - 1;
    g.bottomBorder = w.ScreenTop + (w.BottomRow - w.TopRow) * RowStep(w) + 2;
}

}  // namespace kw::screen
