#pragma once
// The window record: the one shared description of the next menu or form,
// and the four screen-save slots.
#include <array>
#include <string>
#include <vector>

namespace kw::screen {

struct WindowRecord {
    // Filled in with the window library.
};

struct ScreenSaves {
    std::array<std::string, 5> slots;  // slots 1-4
};

}  // namespace kw::screen
