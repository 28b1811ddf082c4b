/*
 * Writes text and bars onto the page and runs the one-field prompts on top of them. The printing
 * helpers set the current attribute and leave it set, so the bar routines put code 1 back at the
 * end. Prompts set ExitKeyTables just before InputField, since those tables hold for one field
 * only, and the answer is left in LastEntry.
 */
#include "screen/Messages.h"

#include <string>

#include "base/Dates.h"
#include "screen/BoxStyle.h"
#include "screen/FieldEditor.h"

namespace kw::screen {

namespace {

constexpr int kHeaderRow = 1;
constexpr int kKeyBarRow = 22;
constexpr int kInfoRow = 23;
constexpr int kMessageRow = 25;
const std::string kFullRow(80, ' ');

// The column that centres a text on the 80-column row.
int CentreColumn(std::string_view text) { return 40 - static_cast<int>(text.size()) / 2; }

}  // namespace

void PrintAt(Screen& s, int row, int col, std::string_view text) {
    s.video.WriteText(row, col, text);
}

void PrintAtAttr(Screen& s, int row, int col, std::string_view text, int attr) {
    s.video.SetAttribute(attr);
    PrintAt(s, row, col, text);
}

void PrintCentered(Screen& s, int row, std::string_view text, int attr) {
    PrintAtAttr(s, row, CentreColumn(text), text, attr);
}

// The bar is filled across first and the three texts are laid over it, so a long title can cover
// part of the left or right text.
void ShowHeader(Screen& s, std::string_view left, std::string_view title, std::string_view right) {
    s.video.ClearRow(kHeaderRow);
    PrintAtAttr(s, kHeaderRow, 1, kFullRow, 2);
    PrintAtAttr(s, kHeaderRow, 2, left, 2);
    PrintAtAttr(s, kHeaderRow, 72, right, 2);
    // The company name blends into the bar; any other title stands out.
    const int attr = title == s.companyName ? 2 : 1;
    PrintAtAttr(s, kHeaderRow, CentreColumn(title), " " + std::string(title) + " ", attr);
    s.video.SetAttribute(1);
}

// Clears rows 22 to 25, so the information line and the message have to be shown after the key
// bar.
void ShowKeyBar(Screen& s, std::string_view text) {
    s.video.ClearToEnd(kKeyBarRow, 1);
    PrintAtAttr(s, kKeyBarRow, 1, kFullRow, 2);
    PrintCentered(s, kKeyBarRow, text, 2);
    s.video.SetAttribute(1);
}

void ShowInfoLine(Screen& s, std::string_view text) {
    PrintAtAttr(s, kInfoRow, 1, kFullRow, 3);
    PrintAtAttr(s, kInfoRow, 1, text, 3);
    s.video.SetAttribute(1);
}

void ShowMessage(Screen& s, std::string_view text) {
    s.video.ClearRow(kMessageRow);
    StatusLine(s);
    // Written after the status text, so a message reaching column 64 covers it, and the cursor and
    // attribute are left as the message set them.
    PrintAtAttr(s, kMessageRow, 1, text, 1);
}

// Takes the time anew at each call and leaves attribute code 0 set.
void StatusLine(Screen& s) {
    base::UpdateClock(s.dates, s.clock);
    s.video.ClearSpan(24, 71, 10);
    PrintAtAttr(s, kMessageRow, 64, "Stn:" + s.workstationNumber + "  " + s.dates.TimeText, 0);
}

void WaitEscWithMessage(Screen& s, std::string_view text) {
    const int n = static_cast<int>(text.size());
    s.video.ClearRow(kMessageRow);
    PrintAtAttr(s, kMessageRow, 1, " " + std::string(text) + " ", 2);
    // Column n + 2 is the blank after the text. When the text starts with a bell, which takes no
    // cell, it is the first column after that blank.
    PrintAtAttr(s, kMessageRow, n + 2, "...Press <Esc>", 1);
    s.input.ExitKeyTables = "1";
    InputField(s, n + 19, kMessageRow, "K", 1, 0);
    s.video.ClearRow(kMessageRow);  // LastEntry keeps the key's name
}

void WaitEsc(Screen& s) {
    s.video.ClearRow(kMessageRow);
    PrintAtAttr(s, kMessageRow, 1, "Press", 1);
    PrintAtAttr(s, kMessageRow, 7, " <Esc> ", 2);
    s.input.ExitKeyTables = "1";
    InputField(s, 16, kMessageRow, "K", 1, 0);
    // Unlike WaitEscWithMessage, this wait leaves no key name behind for the caller.
    s.input.LastEntry.clear();
    s.video.ClearRow(kMessageRow);
}

void PromptBox(Screen& s, std::string_view prompt, int row, int col, std::string_view type,
               int width, int decimals) {
    // The two added blanks count in length. A 4-character prompt at column 10 fills columns 10 to
    // 15, and its field starts at column 18.
    const std::string p = " " + std::string(prompt) + " ";
    const int length = static_cast<int>(p.size());
    SelectBoxStyle(s, 0);
    DrawBox(s, row - 1, col - 1, row + 1, col + width + length + 4, 0);
    PrintAtAttr(s, row, col, p, 2);
    InputField(s, col + length + 2, row, type, width, decimals);
}

void PromptLine(Screen& s, std::string_view prompt, std::string_view type, int width,
                int decimals) {
    s.video.ClearSpan(kMessageRow, 2, 77);
    PrintAtAttr(s, kMessageRow, 2, prompt, 1);
    // A 10-character prompt stands in columns 2 to 11, so the field starts at column 13 after one
    // blank.
    InputField(s, static_cast<int>(prompt.size()) + 3, kMessageRow, type, width, decimals);
}

bool PrinterReadyPrompt(Screen& s, std::string_view message) {
    ShowKeyBar(s, "<Esc>");
    ShowMessage(s, message);
    s.input.ExitKeyTables = "10005";  // Esc cancels, the minus key starts printing
    InputField(s, 40, 24, "K", 1, 0);
    // Any ending other than Esc counts as a go-ahead.
    return s.input.LastEntry != "ESC";
}

}  // namespace kw::screen
