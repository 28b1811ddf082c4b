// kwexport: the customers, tickets or A/R items of the installation in the
// current folder as CSV or an xlsx workbook (see kwexport(1)).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "platform/BlockFile.h"
#include "platform/Settings.h"
#include "tools/installation/Installation.h"
#include "tools/kwexport/ExportCommandLine.h"
#include "tools/kwexport/Exports.h"
#ifdef KW_HAVE_XLSXWRITER
#include "tools/kwexport/XlsxWorkbook.h"
#endif

namespace {

using namespace kw;

// For bad usage, an installation that does not open, and an export that could not be made or
// written out.
constexpr int kExitFailed = 2;
constexpr int kExitRefused = 1;  // a file table the record modules do not take

// What --help says: the usage of the command line and the exit statuses.
base::ProgramHelp Help() {
    std::string usage = kwexport::Usage();
    // Cut by length alone, so Usage() must go on beginning with exactly "usage: ".
    usage = usage.substr(std::string("usage: ").size());
    // The text before the line that starts with "Writes" is the synopsis, and the rest from that
    // word on is the description. Without such a line the whole text is the synopsis and the
    // description is empty.
    const std::size_t synopsisEnd = usage.find("\nWrites");
    return base::ProgramHelp{"kwexport", usage.substr(0, synopsisEnd),
                             synopsisEnd == std::string::npos ? "" : usage.substr(synopsisEnd + 1),
                             "  0  the export was written\n"
                             "  1  written, but records that could not be read were left out\n"
                             "  2  bad usage, no installation here, or the export failed\n"};
}

std::string CurrentDirectory() {
    // When getcwd fails, for instance because the path does not fit the buffer, "." still names
    // the current folder.
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : ".";
}

// The file is written whole under a temporary name and then renamed, so that
// a failed export never leaves half a file under the name asked for.
platform::Status PutInPlace(const std::string& temporary, const std::string& path) {
    // The temporary name is the target name plus ".part", so both lie in the same folder and the
    // rename does not cross file systems. A file already at path is replaced in that one step; if
    // the rename fails, that file is left as it was.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return platform::Status::Fail("cannot rename " + temporary);
    }
    return platform::Status::Ok();
}

// Writes the bytes to path + ".part" and hands over to PutInPlace. A failed open returns without
// touching that name; a failed write removes the partial file.
platform::Status WriteOutput(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".part";
    {
        // The inner block ends the life of the file object before the rename below.
        auto file = platform::BlockFile::Open(temporary, platform::BlockFile::Mode::Create,
                                              platform::Links::Refuse);
        if (!file) return file.status();
        if (auto s = file->WriteAt(0, bytes); !s) {
            std::remove(temporary.c_str());
            return s;
        }
    }
    return PutInPlace(temporary, path);
}

const char* SheetName(kwexport::ExportKind kind) {
    switch (kind) {
        case kwexport::ExportKind::Customers:
            return "customers";
        case kwexport::ExportKind::Tickets:
            return "tickets";
        case kwexport::ExportKind::Items:
            return "items";
    }
    // Reached only for a value outside the enumerators; it gives the function a result on every
    // path.
    return "export";
}

// Takes the same route as WriteOutput, but the library creates the temporary file itself, so any
// failure there is followed by a removal.
platform::Status WriteWorkbook(const std::string& path, const kwexport::ExportOptions& options,
                               const kwexport::Table& table) {
#ifdef KW_HAVE_XLSXWRITER
    const std::string temporary = path + ".part";
    if (auto s = kwexport::WriteXlsxWorkbook(temporary, SheetName(options.request.kind), table);
        !s) {
        std::remove(temporary.c_str());
        return s;
    }
    return PutInPlace(temporary, path);
#else
    (void)path, (void)options, (void)table;
    // The command line is the same in both builds; without the library a request for a workbook
    // ends here with a message and no file.
    return platform::Status::Fail("this kwexport was built without libxlsxwriter");
#endif
}

// Goes from the arguments to the exit status: parse, answer help or version, open the
// installation, export, then write the result. Each step returns at once on failure, so no output
// file is begun before the whole table exists.
int Run(const std::vector<std::string>& args) {
    auto options = kwexport::ParseExportCommandLine(args);
    if (!options) {
        std::cerr << "kwexport: " << options.message() << "\n" << kwexport::Usage();
        return kExitFailed;
    }
    if (options->help) {
        std::cout << base::HelpText(Help());
        return 0;
    }
    if (options->version) {
        std::cout << base::VersionText("kwexport");
        return 0;
    }
    const platform::Settings settings = platform::Settings::FromEnvironment();
    auto inst = installation::Installation::Open(settings, CurrentDirectory());
    if (!inst) {
        std::cerr << "kwexport: " << inst.message() << "\n";
        return kExitFailed;
    }
    // Checked before Export, so that no record is read when the file table does not suit the
    // record modules.
    if (const std::string problem = inst->RecordLengthProblem(); !problem.empty()) {
        std::cerr << "kwexport: " << problem << "\n";
        return kExitRefused;
    }
    // A station in the settings replaces the request's default tag "1"; station 3 gives "3".
    if (settings.station) options->request.workstationTag = std::to_string(*settings.station);
    auto outcome = kwexport::Export(*inst, options->request);
    if (!outcome) {
        std::cerr << "kwexport: " << outcome.message() << "\n";
        return kExitFailed;
    }
    // Warnings go to the error stream, which keeps them out of a CSV document sent to standard
    // output.
    for (const std::string& w : outcome->warnings) std::cerr << "kwexport: " << w << "\n";
    if (options->format == kwexport::OutputFormat::Xlsx) {
        if (auto s = WriteWorkbook(options->output, *options, outcome->table); !s) {
            std::cerr << "kwexport: " << s.message() << "\n";
            return kExitFailed;
        }
    } else if (options->output.empty()) {
        // CSV without an output name goes to standard output. The flush makes the test below see
        // write errors that buffering would otherwise hide until after the status is chosen.
        std::cout << kwexport::CsvDocument(outcome->table, options->csv) << std::flush;
        if (!std::cout) return kExitFailed;
    } else if (auto s = WriteOutput(options->output,
                                    kwexport::CsvDocument(outcome->table, options->csv));
               !s) {
        std::cerr << "kwexport: cannot write " << options->output << ": " << s.message() << "\n";
        return kExitFailed;
    }
    // The output is complete by now; status 1 tells a calling script that some records are missing
    // from it.
    return outcome->warnings.empty() ? 0 : 1;
}

}  // namespace

// The program name is dropped, so Run sees only the arguments.
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
