// CURSHAPE: sets the text cursor to the system's normal shape, scan lines 12
// to 13. It takes no arguments and prints nothing.
#include <exception>
#include <iostream>

#include "platform/Display.h"
#include "platform/ProgramEnd.h"
#include "platform/Settings.h"
#include "screen/Video.h"

int main() {
    try {
        const kw::platform::Settings settings = kw::platform::Settings::FromEnvironment();
        auto display = kw::platform::MakeDisplay(settings);
        kw::screen::Video video(*display);
        video.SetCursorShape(12, 13);
        video.Flush();
        video.Snapshot();  // the last screen of every run is on record
        display->Restore();
        return kw::platform::kExitNormal;
    } catch (const std::exception& e) {
        std::cerr << "CURSHAPE: " << e.what() << '\n';
        return kw::platform::kExitFatal;
    }
}
