#pragma once
// Text at a position, the fixed screen areas (header bar row 1, key-help bar
// row 22, information line row 23, message line row 25 with the station and
// clock), the waits for Esc and the one-field prompts.
#include <string_view>

#include "screen/Screen.h"

namespace kw::screen {

void PrintAt(Screen& s, int row, int col, std::string_view text);
void PrintAtAttr(Screen& s, int row, int col, std::string_view text, int attr);
void PrintCentered(Screen& s, int row, std::string_view text, int attr);
void ShowHeader(Screen& s, std::string_view left, std::string_view title, std::string_view right);
void ShowKeyBar(Screen& s, std::string_view text);
void ShowInfoLine(Screen& s, std::string_view text);
void ShowMessage(Screen& s, std::string_view text);
void StatusLine(Screen& s);
void WaitEscWithMessage(Screen& s, std::string_view text);
void WaitEsc(Screen& s);
void PromptBox(Screen& s, std::string_view prompt, int row, int col, std::string_view type,
               int width, int decimals);
void PromptLine(Screen& s, std::string_view prompt, std::string_view type, int width,
                int decimals);
// The printer-ready prompt before a printed report; true when printing is to
// start, false on Esc.
bool PrinterReadyPrompt(Screen& s, std::string_view message);

}  // namespace kw::screen
