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

}  // namespace

Settings Settings::FromEnvironment() {
    Settings settings;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string name = std::string("KW_DRIVE_") + letter;
        if (auto dir = Variable(name.c_str())) settings.drives[letter] = *dir;
        name = std::string("KW_DRIVE_") + static_cast<char>(std::tolower(letter));
        if (auto dir = Variable(name.c_str())) settings.drives[letter] = *dir;
    }
    if (auto station = Variable("KW_STATION")) {
        char* end = nullptr;
        long value = std::strtol(station->c_str(), &end, 10);
        if (end != station->c_str() && value >= 0 && value <= 255) settings.station = static_cast<int>(value);
    }
    if (auto printer = Variable("KW_PRINTER")) settings.printer = *printer;
    settings.clock = Variable("KW_CLOCK");
    settings.display = isatty(STDOUT_FILENO) ? DisplayKind::Terminal : DisplayKind::Headless;
    if (auto display = Variable("KW_DISPLAY")) {
        if (*display == "terminal") settings.display = DisplayKind::Terminal;
        if (*display == "headless") settings.display = DisplayKind::Headless;
    }
    settings.keysPath = Variable("KW_KEYS");
    settings.screenPath = Variable("KW_SCREEN");
    settings.statementPdf = Variable("KW_STATEMENT_PDF");
    return settings;
}

}  // namespace kw::platform
