#pragma once
// The presentation of the 80 by 25 text page: a real terminal (ncursesw) or
// headless. The screen layer keeps the page in memory and hands it here to be
// shown; only this layer knows how.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Result.h"
#include "platform/Settings.h"

namespace kw::platform {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr int kScreenBytes = kScreenRows * kScreenCols * 2;  // character, attribute per cell

// Everything that is visible: the cells (character code page 437, attribute
// byte) row after row, and the cursor (row, col counted from 1).
struct ScreenImage {
    std::array<std::uint8_t, kScreenBytes> cells{};
    int cursorRow = 1;
    int cursorCol = 1;
    int cursorStart = 12;  // scan lines of the cursor shape; 14-14 hides it
    int cursorEnd = 13;

    bool cursorVisible() const { return !(cursorStart == 14 && cursorEnd == 14); }
};

class Display {
  public:
    virtual ~Display() = default;
    // Shows the page; a terminal redraws only the cells that changed.
    virtual void Present(const ScreenImage& image) = 0;
    // Rings the bell (the terminal's bell; headless, counted for the next snapshot).
    virtual void Bell() = 0;
    // Appends a snapshot of the page to KW_SCREEN when that is set.
    virtual void Snapshot(const ScreenImage& image) = 0;
    // Gives the terminal back (end of the program or the hand-over).
    virtual void Restore() = 0;
};

// The display the settings ask for (terminal or headless, snapshots to
// KW_SCREEN); an error naming TERM when the terminal cannot show the page.
Result<std::unique_ptr<Display>> MakeDisplay(const Settings& settings);
// A headless display writing its snapshots to the given file ("" for none).
std::unique_ptr<Display> MakeHeadlessDisplay(const std::string& screenPath);

// Sets the cursor of the terminal on standard output to the shape of scan
// lines startLine..endLine (14-14 hides it) and leaves it so, drawing nothing
// else; nothing when standard output is no terminal that takes cursor shapes.
void SetTerminalCursorShape(int startLine, int endLine);

// The text of one snapshot, as appended to KW_SCREEN (number n, bells since the last one).
std::string FormatSnapshot(const ScreenImage& image, int number, int bells);

}  // namespace kw::platform
