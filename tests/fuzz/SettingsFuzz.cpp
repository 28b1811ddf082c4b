// libFuzzer target: the settings (KW_* environment variables) of any bytes,
// read as every program reads them at its start: the input is split at line
// feeds into the values of the variables in a fixed order. The clock setting
// is parsed, every drive letter resolved. Nothing may crash, hang or leak.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/DosFileSystem.h"
#include "platform/Settings.h"

namespace {

constexpr const char* kNames[] = {"KW_STATION",      "KW_CLOCK",   "KW_DRIVE_C", "KW_DRIVE_F",
                                  "KW_PRINTER",      "KW_DISPLAY", "KW_SYNC",    "KW_KEYS",
                                  "KW_SCREEN",       "KW_PAPER",   "KW_DRIVE_x", "KW_PRINTER_LOG",
                                  "KW_STATEMENT_PDF"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    for (const char* name : kNames) {
        const std::size_t end = in.find('\n');
        std::string value(in.substr(0, end));
        in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
        value = value.substr(0, value.find('\0'));  // an environment value ends at its NUL
        if (value.empty()) {
            unsetenv(name);
        } else {
            setenv(name, value.c_str(), 1);
        }
    }
    const kw::platform::Settings settings = kw::platform::Settings::FromEnvironment();
    if (settings.station && (*settings.station < 0 || *settings.station > 255)) std::abort();
    if (auto clock = kw::platform::MakeClock(settings.clock)) (void)(*clock)->Now();
    kw::platform::DosFileSystem fs(settings.drives, "/nonexistent-fuzz-folder");
    for (char drive = 'A'; drive <= 'Z'; ++drive)
        (void)fs.Resolve(std::string(1, drive) + ":NAME.EXT");
    return 0;
}
