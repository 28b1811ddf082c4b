/*
 * Keeps the page as an image of character and attribute bytes and draws into it; the display sees
 * the drawing when Flush or Snapshot hands the image over. Positions are 1-based, and cells off
 * the page are skipped, so callers may draw across its edges. Text and box drawing use the current
 * attribute, while the clearing routines use the fixed blank one. The block routines move raw
 * bytes, attributes included, by offset into the image.
 */
#include "screen/Video.h"

#include <algorithm>

namespace kw::screen {

namespace {

constexpr std::uint8_t kBlankAttribute = 0x02;  // every blanking routine uses the byte of code 0
constexpr int kRowBytes = platform::kScreenCols * 2;

bool OnPage(int row, int col) {
    return row >= 1 && row <= platform::kScreenRows && col >= 1 && col <= platform::kScreenCols;
}

// The attribute byte follows the character byte. Row 2, column 3 is at 160 + 4 = 164, with its
// attribute at 165.
int CellOffset(int row, int col) { return (row - 1) * kRowBytes + (col - 1) * 2; }

}  // namespace

std::uint8_t AttributeByte(int code) {
    static constexpr std::array<std::uint8_t, 10> kBytes = {0x02, 0x0F, 0x70, 0x01, 0x09,
                                                            0x82, 0xF0, 0x81, 0x8A, 0x89};
    // A code outside the table gives 0x00 instead of reading past the array.
    if (code < 0 || code > 9) return 0x00;
    return kBytes[static_cast<std::size_t>(code)];
}

Video::Video(platform::Display& display) : display_(display) {
    // The page starts blank, as the blanking routines leave it.
    Blank(1, 1, platform::kScreenRows, platform::kScreenCols, kBlankAttribute);
}

void Video::SetAttribute(int code) { attribute_ = AttributeByte(code); }

void Video::WriteText(int row, int col, std::string_view text) {
    const int n = static_cast<int>(text.size());
    // Placed before the empty-text return, so writing an empty text still moves the cursor.
    PlaceCursor(row, col + n);
    if (n == 0) return;
    // The blanking gives the cells their attribute; the characters follow.
    Blank(row, col, row, col + n - 1, attribute_);
    int c = col;
    for (char ch : text) {
        if (ch == '\a') {
            Beep();  // a bell takes no cell
            continue;
        }
        // Characters off the page are dropped but still advance the column, so text starting left
        // of column 1 shows its remaining part in place.
        if (OnPage(row, c)) image_.cells[CellOffset(row, c)] = static_cast<std::uint8_t>(ch);
        ++c;
    }
}

void Video::WriteTextInAttribute(int row, int col, std::string_view text, int code) {
    savedAttribute_ = attribute_;
    attribute_ = AttributeByte(code);
    WriteText(row, col, text);
    // The former attribute returns, so later writes are unaffected; the cursor does move.
    attribute_ = savedAttribute_;
}

void Video::ClearRect(int row1, int col1, int row2, int col2) {
    Blank(row1, col1, row2, col2, kBlankAttribute);
}

void Video::ClearToEnd(int row, int col) {
    ClearRect(row, col, platform::kScreenRows, platform::kScreenCols);
}

void Video::ClearRow(int row) { ClearRect(row, 1, row, platform::kScreenCols); }

void Video::ClearRows(int row, int count) {
    ClearRect(row, 1, std::min(row + count - 1, platform::kScreenRows), platform::kScreenCols);
}

void Video::ClearSpan(int row, int col, int count) {
    ClearRect(row, col, row, std::min(col + count - 1, platform::kScreenCols));
}

void Video::SetBoxChar(int charCode, int position) {
    // Positions run from 1 to 11, and others are ignored to stay inside the table.
    if (position < 1 || position > 11) return;
    boxTable_[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(charCode);
}

void Video::DrawFrame(int row1, int col1, int row2, int col2, int joined) {
    // Clearing comes first because it covers the frame's own cells. The inside ends up blank,
    // while the frame takes the current attribute.
    ClearRect(row1, col1, row2, col2);
    // A joined frame changes only its two top corners, to the pieces that also end a horizontal
    // line, so it can continue from a box above.
    PutCell(row1, col1, boxTable_[joined != 0 ? 7 : 3]);
    for (int c = col1 + 1; c < col2; ++c) PutCell(row1, c, boxTable_[2]);
    PutCell(row1, col2, boxTable_[joined != 0 ? 8 : 5]);
    for (int r = row1 + 1; r < row2; ++r) {
        PutCell(r, col1, boxTable_[4]);
        PutCell(r, col2, boxTable_[4]);
    }
    PutCell(row2, col1, boxTable_[1]);
    for (int c = col1 + 1; c < col2; ++c) PutCell(row2, c, boxTable_[2]);
    PutCell(row2, col2, boxTable_[6]);
}

void Video::PutCorner(int row, int col, int kind) {
    // Any kind other than 1, 2 or 3 gives the bottom right corner.
    int position = 6;
    if (kind == 1) position = 1;
    if (kind == 2) position = 3;
    if (kind == 3) position = 5;
    PutCell(row, col, boxTable_[static_cast<std::size_t>(position)]);
}

void Video::PutCross(int row, int col) { PutCell(row, col, boxTable_[11]); }

namespace {

// The cells of a line of the given kind: the box positions of cell 0 .. length-1,
// 0 for a cell left alone. first/last/line are the positions of the line's ends
// and its body (7, 8, 2 across; 9, 10, 4 down).
template <typename Put>
void DrawLine(int length, int kind, int first, int last, int line, Put put) {
    // Kinds 1 and 4 put a single end piece in cell 0, whatever the length. Kind 2 is all body, 3
    // ends with the last piece, 6 begins with the first, and 5 puts the two ends without touching
    // the cells between. With length 5, kind 3 fills cells 0 to 3 with body and cell 4 with the
    // end.
    switch (kind) {
        case 1:
            put(0, last);
            break;
        case 2:
            for (int i = 0; i < length; ++i) put(i, line);
            break;
        case 3:
            for (int i = 0; i < length - 1; ++i) put(i, line);
            put(std::max(length - 1, 0), last);
            break;
        case 4:
            put(0, first);
            break;
        case 5:
            put(0, first);
            // With length 1 both ends fall on cell 0, and the last piece stays.
            put(length - 1, last);
            break;
        case 6:
            put(0, first);
            for (int i = 1; i < length; ++i) put(i, line);
            break;
        default:
            put(0, first);
            for (int i = 1; i < length - 1; ++i) put(i, line);
            put(length - 1, last);
            break;
    }
}

}  // namespace

void Video::DrawHLine(int row, int col, int length, int kind) {
    DrawLine(length, kind, 7, 8, 2, [&](int i, int position) {
        PutCell(row, col + i, boxTable_[static_cast<std::size_t>(position)]);
    });
}

void Video::DrawVLine(int row, int col, int length, int kind) {
    DrawLine(length, kind, 9, 10, 4, [&](int i, int position) {
        PutCell(row + i, col, boxTable_[static_cast<std::size_t>(position)]);
    });
}

// The caller sizes the buffer beforehand; reading stops when it is full.
void Video::ReadScreenBlock(int offset, int bytesPerRow, int rows, std::string& buffer) const {
    std::size_t at = 0;
    for (int r = 0; r < rows; ++r) {
        for (int b = 0; b < bytesPerRow; ++b, ++at) {
            if (at >= buffer.size()) return;  // the buffer never grows
            const long page = static_cast<long>(offset) + static_cast<long>(r) * kRowBytes + b;
            // The buffer position still advances for a byte off the page, so the following bytes
            // keep their places.
            if (page < 0 || page >= platform::kScreenBytes) continue;  // never off the page
            buffer[at] = static_cast<char>(image_.cells[static_cast<std::size_t>(page)]);
        }
    }
}

// A short buffer ends the copy early and leaves the remaining cells as they are. The cursor and
// the current attribute are not touched.
void Video::WriteScreenBlock(int offset, int bytesPerRow, int rows, const std::string& buffer) {
    std::size_t at = 0;
    for (int r = 0; r < rows; ++r) {
        for (int b = 0; b < bytesPerRow; ++b, ++at) {
            if (at >= buffer.size()) return;
            const long page = static_cast<long>(offset) + static_cast<long>(r) * kRowBytes + b;
            if (page < 0 || page >= platform::kScreenBytes) continue;
            image_.cells[static_cast<std::size_t>(page)] = static_cast<std::uint8_t>(buffer[at]);
        }
    }
}

void Video::SetCursorShape(int startLine, int endLine) {
    image_.cursorStart = startLine;
    image_.cursorEnd = endLine;
}

// The bell goes to the display at once, while text written around it waits for Flush.
void Video::Beep() { display_.Bell(); }

void Video::PlaceCursor(int row, int col) {
    // A cursor placed beyond the page (text ending at column 80) stands on its edge.
    image_.cursorRow = std::clamp(row, 1, platform::kScreenRows);
    image_.cursorCol = std::clamp(col, 1, platform::kScreenCols);
}

// Works from the stored cursor on local row and column and stores them back at the end. Unlike
// WriteText it obeys carriage return, line feed and backspace, and it wraps and scrolls.
void Video::PrintAtCursor(std::string_view text, bool endLine) {
    int row = image_.cursorRow;
    int col = image_.cursorCol;
    auto nextRow = [&] {
        col = 1;
        // On the last row the row number stays put; the page moves up beneath it instead.
        if (row < platform::kScreenRows) {
            ++row;
            return;
        }
        // Past the last row the page scrolls up by one row.
        std::copy(image_.cells.begin() + kRowBytes, image_.cells.end(), image_.cells.begin());
        Blank(platform::kScreenRows, 1, platform::kScreenRows, platform::kScreenCols,
              kBlankAttribute);
    };
    for (char ch : text) {
        switch (ch) {
            case '\a':
                Beep();
                break;
            case '\r':
                col = 1;
                break;
            case '\n':
                nextRow();
                break;
            case '\b':
                // Backspace only moves left; it erases nothing and stops at column 1.
                if (col > 1) --col;
                break;
            default:
                PutCell(row, col, static_cast<std::uint8_t>(ch));
                // A character in the last column of the last row therefore scrolls the page
                // straight away, even with no text after it.
                if (++col > platform::kScreenCols) nextRow();  // wraps at once, as a teletype
                break;
        }
    }
    if (endLine) nextRow();
    image_.cursorRow = row;
    image_.cursorCol = col;
}

std::uint8_t Video::CharAt(int row, int col) const {
    // A position off the page reads as 0, which differs from the ' ' of a blank cell.
    return OnPage(row, col) ? image_.cells[CellOffset(row, col)] : 0;
}

std::uint8_t Video::AttributeAt(int row, int col) const {
    return OnPage(row, col) ? image_.cells[CellOffset(row, col) + 1] : 0;
}

std::string Video::RowText(int row) const {
    std::string text;
    for (int c = 1; c <= platform::kScreenCols; ++c) text += static_cast<char>(CharAt(row, c));
    return text;
}

void Video::Flush() { display_.Present(image_); }

void Video::Snapshot() { display_.Snapshot(image_); }

void Video::PutCell(int row, int col, std::uint8_t ch) {
    // Frames and lines rely on this check to be clipped at the page edges.
    if (!OnPage(row, col)) return;
    const int at = CellOffset(row, col);
    image_.cells[at] = ch;
    image_.cells[at + 1] = attribute_;
}

void Video::Blank(int row1, int col1, int row2, int col2, std::uint8_t attr) {
    // The rectangle is cut to the page first, so the loops need no check per cell. If its end lies
    // before its start, nothing is blanked.
    row1 = std::max(row1, 1);
    col1 = std::max(col1, 1);
    row2 = std::min(row2, platform::kScreenRows);
    col2 = std::min(col2, platform::kScreenCols);
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            const int at = CellOffset(r, c);
            image_.cells[at] = ' ';
            image_.cells[at + 1] = attr;
        }
    }
}

}  // namespace kw::screen
