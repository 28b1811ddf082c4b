#pragma once
// The cursor shape of the terminal on standard output, by escape sequences
// alone: what the terminal session and the cursor-shape program share,
// without the curses library.
#include <string>

namespace kw::platform {

// Terminals known to take the DECSCUSR cursor-shape sequence ($TERM).
bool TakesCursorShapes();

// DECSCUSR for a visible cursor of scan lines startLine..endLine.
std::string ShapeSequence(int startLine, int endLine);

// Writes a sequence to standard output at once.
void SendToTerminal(const std::string& sequence);

}  // namespace kw::platform
