// CURSHAPE: sets the text cursor to the system's normal shape, scan lines 12
// to 13. It takes no arguments (but --help and --version) and prints nothing: the terminal receives
// the cursor shape alone and keeps it after the program ends; the page itself stays off the
// terminal and is only recorded for the snapshot.
#include <exception>
#include <iostream>

#include "base/CommandLine.h"
#include "platform/Display.h"
#include "platform/ProgramEnd.h"
#include "platform/Settings.h"
#include "screen/Video.h"

namespace {

// The program links the screen layer alone: its help text is its own.
kw::base::ProgramHelp CurshapeHelp() {
    return kw::base::ProgramHelp{
        "curshape", "curshape",
        "Sets the terminal's text cursor to the normal shape of the other programs\n"
        "(scan lines 12 to 13) and leaves it so; draws nothing else.\n"
        "\nSettings (environment variables, all optional):\n"
        "  KW_DISPLAY  terminal or headless (default: terminal when standard output\n"
        "              is a terminal)\n"
        "  KW_SCREEN   file that receives the screen snapshot\n",
        "  0  the cursor was set\n"
        "  1  the program failed\n"
        "  2  a bad argument\n"};
}

}  // namespace

int main(int argc, char** argv) {
    if (auto answered =
            kw::base::AnswerNoArguments(argc, argv, CurshapeHelp(), std::cout, std::cerr))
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
