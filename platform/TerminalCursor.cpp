#include "platform/TerminalCursor.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Display.h"

namespace kw::platform {

bool TakesCursorShapes() {
    const char* term = std::getenv("TERM");
    if (term == nullptr) return false;
    for (const char* prefix : {"xterm", "screen", "tmux", "rxvt", "alacritty", "foot", "kitty",
                               "vte", "konsole", "st-"}) {
        if (std::strncmp(term, prefix, std::strlen(prefix)) == 0) return true;
    }
    return false;
}

// A few scan lines at the bottom of the cell are an underline, anything
// taller a block; both blink like the PC's.
std::string ShapeSequence(int startLine, int endLine) {
    bool underline = startLine >= 4 && endLine - startLine <= 3;
    return underline ? "\033[3 q" : "\033[1 q";
}

void SendToTerminal(const std::string& sequence) {
    std::fputs(sequence.c_str(), stdout);
    std::fflush(stdout);
}

void SetTerminalCursorShape(int startLine, int endLine) {
    if (isatty(STDOUT_FILENO) == 0 || !TakesCursorShapes()) return;
    ScreenImage shape;
    shape.cursorStart = startLine;
    shape.cursorEnd = endLine;
    SendToTerminal(shape.cursorVisible() ? "\033[?25h" + ShapeSequence(startLine, endLine)
                                         : std::string("\033[?25l"));
}

}  // namespace kw::platform
