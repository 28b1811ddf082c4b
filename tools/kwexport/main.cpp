// kwexport: the customers, tickets or A/R items of the installation in the
// current folder as CSV (see kwexport(1)).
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

namespace {

using namespace kw;

constexpr int kExitFailed = 2;
constexpr int kExitRefused = 1;  // a file table the record modules do not take

// What --help says: the usage of the command line and the exit statuses.
base::ProgramHelp Help() {
    std::string usage = kwexport::Usage();
    usage = usage.substr(std::string("usage: ").size());
    const std::size_t synopsisEnd = usage.find("\nWrites");
    return base::ProgramHelp{"kwexport", usage.substr(0, synopsisEnd),
                             synopsisEnd == std::string::npos ? "" : usage.substr(synopsisEnd + 1),
                             "  0  the CSV was written\n"
                             "  2  bad usage, no installation here, or the export failed\n"};
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : ".";
}

// The file is written whole under a temporary name and then renamed, so that
// a failed export never leaves half a file under the name asked for.
platform::Status WriteOutput(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".part";
    {
        auto file = platform::BlockFile::Open(temporary, platform::BlockFile::Mode::Create,
                                              platform::Links::Refuse);
        if (!file) return file.status();
        if (auto s = file->WriteAt(0, bytes); !s) {
            std::remove(temporary.c_str());
            return s;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return platform::Status::Fail("cannot rename " + temporary);
    }
    return platform::Status::Ok();
}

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
    if (const std::string problem = inst->RecordLengthProblem(); !problem.empty()) {
        std::cerr << "kwexport: " << problem << "\n";
        return kExitRefused;
    }
    if (settings.station) options->request.workstationTag = std::to_string(*settings.station);
    auto outcome = kwexport::Export(*inst, options->request);
    if (!outcome) {
        std::cerr << "kwexport: " << outcome.message() << "\n";
        return kExitFailed;
    }
    for (const std::string& w : outcome->warnings) std::cerr << "kwexport: " << w << "\n";
    if (options->output.empty()) {
        std::cout << outcome->csv << std::flush;
        if (!std::cout) return kExitFailed;
    } else if (auto s = WriteOutput(options->output, outcome->csv); !s) {
        std::cerr << "kwexport: cannot write " << options->output << ": " << s.message() << "\n";
        return kExitFailed;
    }
    return outcome->warnings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
