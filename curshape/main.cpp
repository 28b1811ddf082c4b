// CURSHAPE: sets the text cursor to the system's normal shape, scan lines 12
// to 13. It takes no arguments (but --help and --version) and prints nothing: the terminal receives
// the cursor shape alone and keeps it after the program ends; the page itself stays off the
// terminal and is only recorded for the snapshot.
#include <exception>
#include <iostream>

#include "frame/ProgramHelp.h"
#include "platform/Display.h"
#include "platform/ProgramEnd.h"
#include "platform/Settings.h"
#include "screen/Video.h"

int main(int argc, char** argv) {
    if (auto answered = kw::base::AnswerNoArguments(argc, argv, kw::frame::CurshapeHelp(),
                                                    std::cout, std::cerr))
        return *answered;
    try {
        const kw::platform::Settings settings = kw::platform::Settings::FromEnvironment();
        auto display = kw::platform::MakeHeadlessDisplay(settings.screenPath.value_or(""));
        kw::screen::Video video(*display);
        video.SetCursorShape(12, 13);
        if (settings.display == kw::platform::DisplayKind::Terminal) {
            kw::platform::SetTerminalCursorShape(12, 13);
        }
        video.Snapshot();  // the last screen of every run is on record
        return kw::platform::kExitNormal;
    } catch (const std::exception& e) {
        std::cerr << "CURSHAPE: " << e.what() << '\n';
        return kw::platform::kExitFatal;
    }
}
