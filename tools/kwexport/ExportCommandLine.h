#pragma once
// The command line of kwexport.
#include <string>
#include <vector>

#include "platform/Result.h"
#include "tools/kwexport/CsvText.h"
#include "tools/kwexport/Exports.h"

namespace kw::kwexport {

enum class OutputFormat { Csv, Xlsx };

struct ExportOptions {
    ExportRequest request;
    OutputFormat format = OutputFormat::Csv;
    CsvStyle csv;
    std::string output;  // "" for standard output
    bool help = false;
    bool version = false;
};

std::string Usage();

// The options of the arguments (without the program name); an error says
// what is wrong with them.
platform::Result<ExportOptions> ParseExportCommandLine(const std::vector<std::string>& args);

}  // namespace kw::kwexport
