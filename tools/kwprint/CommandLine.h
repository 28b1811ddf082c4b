#pragma once
// The command line of kwprint and the names of its output files.
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Result.h"

namespace kw::kwprint {

struct Options {
    std::optional<int> printerType;  // --type
    std::optional<int> station;      // --station: the type of this station in Kw2.Mas
    std::string pdf;                 // --pdf FILE ("" for none)
    std::string pngPrefix;           // --png PREFIX ("" for none)
    double dpi = 150;                // --dpi, for the PNG images
    int firstPage = 1;               // --pages A-B (or A): the pages drawn, from 1
    int lastPage = 0;                // 0: to the last page
    std::string input;               // "" for standard input
    std::string paper;               // --paper letter|a4 ("" for letter)
    bool help = false;               // --help, -h
    bool version = false;            // --version, -V
};

const char* Usage();

// The options of the arguments (without the program name); an error names
// what is wrong.
platform::Result<Options> ParseCommandLine(const std::vector<std::string>& args);

// The image of page n (from 1): PREFIX-001.png, PREFIX-002.png ...
std::string PngPageName(const std::string& prefix, int page);

}  // namespace kw::kwprint
