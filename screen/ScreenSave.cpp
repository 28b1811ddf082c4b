/*
 * Copies a rectangle of the page to and from a string that carries its own position.
 * SaveRestoreScreen does both jobs and tells them apart by the sum of the four coordinates; the
 * slot routines wrap it for the buffers kept in the screen state. BlockOf turns a rectangle into
 * the same block for saving and restoring, so the two agree on the number of bytes.
 */
#include "screen/ScreenSave.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/Display.h"

namespace kw::screen {

namespace {

constexpr int kRowBytes = platform::kScreenCols * 2;
constexpr int kHeaderLength = 12;

// The block copy of a zero-based rectangle, kept inside the page.
struct Block {
    int offset = 0;
    int bytesPerRow = 0;
    int rows = 0;
};

Block BlockOf(int row1, int col1, int row2, int col2) {
    Block b;
    b.offset = std::max(0, row1 * kRowBytes + col1 * 2);
    b.bytesPerRow = std::clamp((col2 - col1 + 1) * 2, 0, kRowBytes);
    b.rows = std::max(0, row2 - row1 + 1);
    // Never past the end of the page.
    if (b.offset + b.bytesPerRow > platform::kScreenBytes) {
        b.rows = 0;
    } else {
        // Counts the rows whose last byte still lies on the page. With 4000 page bytes, a
        // full-width block from zero-based row 20 starts at 3200, which leaves (4000 - 3200 - 160)
        // / 160 + 1 = 5 rows.
        b.rows =
            std::min(b.rows, (platform::kScreenBytes - b.offset - b.bytesPerRow) / kRowBytes + 1);
    }
    if (b.bytesPerRow == 0) b.rows = 0;
    return b;
}

// A number longer than three characters keeps its last three, so the header stays 12 long. A top
// row of 0 is saved as " -1", which ReadField3 accepts.
std::string Field3(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    std::string field(text);
    return field.substr(field.size() - 3);
}

// The number in a 3-character header field; false when it holds none.
bool ReadField3(std::string_view field, int& value) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    if (i < field.size() && field[i] == '-') {
        negative = true;
        ++i;
    }
    // Blanks or a lone minus sign are no number; value is set only on success.
    if (i == field.size()) return false;
    int number = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        number = number * 10 + (field[i] - '0');
    }
    value = negative ? -number : number;
    return true;
}

}  // namespace

// The variables change in both directions, so a caller must set them again before the next save
// and zero them before the next restore.
void SaveRestoreScreen(Screen& s, int& row1, int& col1, int& row2, int& col2, std::string& buffer) {
    if (row1 + col1 + row2 + col2 != 0) {
        --row1;
        --col1;
        --row2;
        --col2;
        Block b = BlockOf(row1, col1, row2, col2);
        // Sized beforehand because ReadScreenBlock never lengthens its buffer.
        std::string cells(static_cast<std::size_t>(b.bytesPerRow * b.rows), ' ');
        s.video.ReadScreenBlock(b.offset, b.bytesPerRow, b.rows, cells);
        buffer = Field3(row1) + Field3(col1) + Field3(row2) + Field3(col2) + cells;
        return;
    }
    if (buffer.size() < kHeaderLength) return;
    std::string_view header(buffer.data(), kHeaderLength);
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!ReadField3(header.substr(0, 3), r1) || !ReadField3(header.substr(3, 3), c1) ||
        !ReadField3(header.substr(6, 3), r2) || !ReadField3(header.substr(9, 3), c2)) {
        return;
    }
    row1 = r1;
    col1 = c1;
    row2 = r2;
    col2 = c2;
    Block b = BlockOf(r1, c1, r2, c2);
    std::string cells = buffer.substr(kHeaderLength);
    // By now the four variables already hold the recorded values, even though too few cells means
    // nothing is painted.
    if (static_cast<int>(cells.size()) < b.bytesPerRow * b.rows) return;
    s.video.WriteScreenBlock(b.offset, b.bytesPerRow, b.rows, cells);
}

void SaveScreenSlot(Screen& s, int slot, int row1, int col1, int row2, int col2) {
    if (slot < 0 || slot >= static_cast<int>(s.saves.slots.size())) return;
    std::string& buffer = s.saves.slots[static_cast<std::size_t>(slot)];
    // Should the coordinates add up to 0, the call becomes a restore; this blank header then makes
    // it do nothing.
    buffer.assign(platform::kScreenBytes, ' ');
    SaveRestoreScreen(s, row1, col1, row2, col2, buffer);
}

void RestoreScreenSlot(Screen& s, int slot) {
    if (slot < 0 || slot >= static_cast<int>(s.saves.slots.size())) return;
    // All zeros select the restore. The slot's buffer is left unchanged, so it can be restored
    // again.
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    SaveRestoreScreen(s, row1, col1, row2, col2, s.saves.slots[static_cast<std::size_t>(slot)]);
}

}  // namespace kw::screen
