#include "frame/ProgramContext.h"

#include <unistd.h>

#include <utility>

namespace kw::frame {

platform::Result<ProgramEnvironment> ProgramEnvironment::FromProcess() {
    ProgramEnvironment env;
    env.settings = platform::Settings::FromEnvironment();
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) == nullptr)
        return platform::Error{"Cannot read the current directory"};
    env.workingDir = buffer;
    auto clock = platform::MakeClock(env.settings.clock);
    if (!clock) return platform::Error{"KW_CLOCK: " + clock.message()};
    env.clock = std::move(clock.value());
    auto display = platform::MakeDisplay(env.settings);
    if (!display) return platform::Error{display.message()};
    env.display = std::move(display.value());
    env.keys = platform::MakeKeySource(env.settings, *env.display);
    return env;
}

ProgramContext::ProgramContext(ProgramEnvironment environment)
    : settings(std::move(environment.settings)),
      clockOwner(std::move(environment.clock)),
      displayOwner(std::move(environment.display)),
      keysOwner(std::move(environment.keys)),
      fs(settings.drives, environment.workingDir),
      files(fs),
      locks(),
      printer(settings.printer, fs, settings.printerLog),
      screen(*displayOwner, *keysOwner, *clockOwner, dates),
      lockWaitMessage(screen),
      network(settings.station, fs, files, locks, screen.video) {
    locks.SetWaitNotice(&lockWaitMessage);
    // What a prompt during a print run asks about is on the printer already.
    // A failed send is kept by the device and reported by the run's next write.
    screen.keyboard.BeforeEachWait([this] { printer.Flush(); });
}

}  // namespace kw::frame
