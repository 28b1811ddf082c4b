#pragma once
// The screen and keyboard state of one program: the page, the keyboard, the
// shared input state, the key tables, the window record and screen saves,
// and what the status line shows.
#include <string>

#include "base/Dates.h"
#include "platform/Clock.h"
#include "platform/KeySource.h"
#include "screen/InputState.h"
#include "screen/KeyTables.h"
#include "screen/Keyboard.h"
#include "screen/Video.h"
#include "screen/WindowRecord.h"

namespace kw::screen {

struct Screen {
    Screen(platform::Display& display, platform::KeySource& keys, const platform::Clock& clockIn,
           base::DateTexts& datesIn)
        : video(display), keyboard(keys, video), clock(clockIn), dates(datesIn) {}

    Video video;
    Keyboard keyboard;
    InputState input;
    KeyTables keyTables;
    WindowRecord window;
    ScreenSaves saves;
    const platform::Clock& clock;
    base::DateTexts& dates;
    std::string workstationNumber = " 1";  // shown after "Stn:" on the status line
    std::string companyName;               // the business name of the header bar
};

}  // namespace kw::screen
