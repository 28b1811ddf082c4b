#pragma once
// The environment settings of every program (all optional).
#include <map>
#include <optional>
#include <string>

namespace kw::platform {

enum class DisplayKind { Terminal, Headless };

struct Settings {
    std::map<char, std::string> drives;      // KW_DRIVE_<L>: drive letter (upper case) -> directory
    std::optional<int> station;              // KW_STATION
    std::string printer = "LPT1.PRN";        // KW_PRINTER: a file path or "|command"
    std::string printerLog;  // KW_PRINTER_LOG: a printer command's output, "" drops it
    std::optional<std::string> clock;        // KW_CLOCK: "YYYY-MM-DD[ HH:MM:SS]"
    DisplayKind display = DisplayKind::Headless;  // KW_DISPLAY, default by isatty(stdout)
    std::optional<std::string> keysPath;     // KW_KEYS
    std::optional<std::string> screenPath;   // KW_SCREEN
    std::optional<std::string> statementPdf;  // KW_STATEMENT_PDF: file-name pattern of statement PDFs

    // Reads the KW_* variables of this process.
    static Settings FromEnvironment();
};

}  // namespace kw::platform
