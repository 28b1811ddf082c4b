#pragma once
// Everything one program run owns: its platform services, screen and
// keyboard, files, locks, network requests, printer and shared state.
// Tests build one from explicit pieces (a fixed clock, a key script, a
// headless display, a temporary working directory).
#include <memory>
#include <string>

#include "base/Dates.h"
#include "data/Network.h"
#include "frame/SharedState.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "platform/KeySource.h"
#include "platform/PrinterDevice.h"
#include "platform/RecordLocks.h"
#include "platform/Result.h"
#include "platform/Settings.h"
#include "platform/StationLock.h"
#include "print/PrinterControl.h"
#include "screen/LockWaitMessage.h"
#include "screen/Screen.h"

namespace kw::frame {

struct ProgramEnvironment {
    platform::Settings settings;
    std::string workingDir;
    std::unique_ptr<platform::Clock> clock;
    std::unique_ptr<platform::Display> display;
    std::unique_ptr<platform::KeySource> keys;

    // The environment of this process: KW_* settings and the current directory.
    static platform::Result<ProgramEnvironment> FromProcess();
};

class ProgramContext {
  public:
    explicit ProgramContext(ProgramEnvironment environment);

    platform::Settings settings;
    std::unique_ptr<platform::Clock> clockOwner;
    std::unique_ptr<platform::Display> displayOwner;
    std::unique_ptr<platform::KeySource> keysOwner;
    platform::DosFileSystem fs;
    platform::FileSet files;
    platform::RecordLocks locks;
    platform::StationLock stationLock;  // held from the start-up to the end
    platform::PrinterDevice printer;
    base::DateTexts dates;
    screen::Screen screen;
    screen::LockWaitMessage lockWaitMessage;  // told by the locks of long waits
    data::Network network;
    print::PrinterStrings printerStrings;
    SharedState shared;
    // A word on how a run that ended early left things, for standard error
    // as well as the last screen (the terminal is restored before it is read).
    std::string endNote;

    const platform::Clock& Clock() const { return *clockOwner; }
    platform::Display& Display() { return *displayOwner; }
};

}  // namespace kw::frame
