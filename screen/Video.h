#pragma once
// Video primitives: the 80 by 25 page of character/attribute cells kept in
// memory, the current attribute, the box table, text output, blanking, box
// frames and lines, screen blocks and the cursor. Rows 1-25, columns 1-80.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Display.h"

namespace kw::screen {

// The attribute byte of an attribute code 0-9 (0 for any other code).
std::uint8_t AttributeByte(int code);

class Video {
public:
    explicit Video(platform::Display& display);

    // Attribute and text output
    void SetAttribute(int code);
    void WriteText(int row, int col, std::string_view text);
    void WriteTextInAttribute(int row, int col, std::string_view text, int code);

    // Blanking: spaces in attribute byte 0x02
    void ClearRect(int row1, int col1, int row2, int col2);
    void ClearToEnd(int row, int col);
    void ClearRow(int row);
    void ClearRows(int row, int count);
    void ClearSpan(int row, int col, int count);

    // Boxes and lines, from the box table in the current attribute
    void SetBoxChar(int charCode, int position);
    void DrawFrame(int row1, int col1, int row2, int col2, int joined);
    void PutCorner(int row, int col, int kind);
    void PutCross(int row, int col);
    void DrawHLine(int row, int col, int length, int kind);
    void DrawVLine(int row, int col, int length, int kind);

    // Screen blocks: runs of bytesPerRow bytes, 160 bytes apart on the page
    void ReadScreenBlock(int offset, int bytesPerRow, int rows, std::string& buffer) const;
    void WriteScreenBlock(int offset, int bytesPerRow, int rows, const std::string& buffer);

    // Cursor and bell
    void SetCursorShape(int startLine, int endLine);
    void Beep();
    void PlaceCursor(int row, int col);
    // Character output at the cursor, as the console prints it (for the fatal
    // messages that are printed where the cursor stands); endLine moves to the
    // start of the next row.
    void PrintAtCursor(std::string_view text, bool endLine);

    // The page as it stands, and its presentation
    const platform::ScreenImage& Image() const { return image_; }
    std::uint8_t CurrentAttribute() const { return attribute_; }
    std::uint8_t CharAt(int row, int col) const;
    std::uint8_t AttributeAt(int row, int col) const;
    std::string RowText(int row) const;  // the 80 character bytes of a row
    void Flush();     // shows the page (before waiting for a key)
    void Snapshot();  // records a snapshot of the page
    platform::Display& Display() { return display_; }

private:
    void PutCell(int row, int col, std::uint8_t ch);                  // current attribute
    void Blank(int row1, int col1, int row2, int col2, std::uint8_t attr);
    platform::Display& display_;
    platform::ScreenImage image_;
    std::uint8_t attribute_ = 0x02;
    std::uint8_t savedAttribute_ = 0x02;
    std::array<std::uint8_t, 12> boxTable_{};  // positions 1-11
};

}  // namespace kw::screen
