/*
 * Turns the process environment into one Settings value, read in a single pass. Every lookup goes
 * through one helper that treats an empty variable as unset, so later code tests only for
 * presence. Unusable values raise no error: the field keeps its default or the choice made before.
 */
#include "platform/Settings.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace kw::platform {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// The printer log when KW_PRINTER_LOG is not set: in the user's own state
// folder, away from the shared data folder that every workstation can read.
std::string DefaultPrinterLog() {
    // front() is valid because Variable never returns an empty string. A relative XDG_STATE_HOME
    // is passed over for HOME.
    if (auto state = Variable("XDG_STATE_HOME"); state && state->front() == '/')
        return *state + "/kw/printer.log";
    if (auto home = Variable("HOME")) return *home + "/.local/state/kw/printer.log";
    return {};
}

}  // namespace

Settings Settings::FromEnvironment() {
    Settings settings;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string name = std::string("KW_DRIVE_") + letter;
        if (auto dir = Variable(name.c_str())) settings.drives[letter] = *dir;
        // The lower-case name is read second and so wins: with both KW_DRIVE_C and KW_DRIVE_c set,
        // drives['C'] holds the latter.
        name = std::string("KW_DRIVE_") + static_cast<char>(std::tolower(letter));
        if (auto dir = Variable(name.c_str())) settings.drives[letter] = *dir;
    }
    if (auto station = Variable("KW_STATION")) {
        char* end = nullptr;
        long value = std::strtol(station->c_str(), &end, 10);
        // end still at the start means no digits were read. "abc" and "256" both leave station
        // empty, while "0" is a valid number.
        if (end != station->c_str() && value >= 0 && value <= 255)
            settings.station = static_cast<int>(value);
    }
    if (auto printer = Variable("KW_PRINTER")) settings.printer = *printer;
    settings.printerLog = Variable("KW_PRINTER_LOG").value_or(DefaultPrinterLog());
    settings.clock = Variable("KW_CLOCK");
    settings.keysPath = Variable("KW_KEYS");
    // Headless only when asked for: by KW_DISPLAY, or by a key script.
    if (isatty(STDOUT_FILENO))
        settings.display = DisplayKind::Terminal;
    else if (settings.keysPath)
        settings.display = DisplayKind::Headless;
    else
        settings.display = DisplayKind::Unchosen;
    // Read last so that it overrides the choice above; any other word leaves that choice standing.
    if (auto display = Variable("KW_DISPLAY")) {
        if (*display == "terminal") settings.display = DisplayKind::Terminal;
        if (*display == "headless") settings.display = DisplayKind::Headless;
    }
    settings.screenPath = Variable("KW_SCREEN");
    settings.syncIndexes = Variable("KW_SYNC") == std::optional<std::string>("1");
    settings.statementPdf = Variable("KW_STATEMENT_PDF");
    return settings;
}

}  // namespace kw::platform
