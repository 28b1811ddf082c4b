#pragma once
// The environment settings of every program (all optional).
#include <map>
#include <optional>
#include <string>

namespace kw::platform {

// Unchosen: standard output is no terminal and neither KW_DISPLAY nor KW_KEYS
// says to run headless; the program refuses to start rather than wait
// silently for a key script nobody sends.
enum class DisplayKind { Terminal, Headless, Unchosen };

struct Settings {
    std::map<char, std::string> drives;      // KW_DRIVE_<L>: drive letter (upper case) -> directory
    std::optional<int> station;              // KW_STATION
    std::string printer = "LPT1.PRN";        // KW_PRINTER: a file path or "|command"
    std::string printerLog;  // KW_PRINTER_LOG: a printer command's output, "" drops it
    std::optional<std::string> clock;        // KW_CLOCK: "YYYY-MM-DD[ HH:MM:SS]"
    DisplayKind display = DisplayKind::Unchosen;  // KW_DISPLAY, else KW_KEYS, else isatty(stdout)
    std::optional<std::string> keysPath;     // KW_KEYS
    std::optional<std::string> screenPath;   // KW_SCREEN
    bool syncIndexes = false;                // KW_SYNC=1: the index kit syncs its journal and index
    std::optional<std::string> statementPdf;  // KW_STATEMENT_PDF: file-name pattern of statement PDFs

    // Reads the KW_* variables of this process.
    static Settings FromEnvironment();
};

}  // namespace kw::platform
