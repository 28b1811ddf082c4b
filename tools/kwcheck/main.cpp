// kwcheck: is the installation in the current folder sound? One line per
// finding and a summary; exit 0 when sound, 1 when not, 2 when it cannot run
// (see kwcheck(1)).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "data/FileTable.h"
#include "platform/Settings.h"
#include "tools/installation/Installation.h"
#include "tools/kwcheck/ConfigCheck.h"
#include "tools/kwcheck/DriveCheck.h"
#include "tools/kwcheck/Findings.h"
#include "tools/kwcheck/IndexCheck.h"

namespace {

using namespace kw;

constexpr int kExitSound = 0;
constexpr int kExitUnsound = 1;
constexpr int kExitCannotRun = 2;

const base::ProgramHelp kHelp{
    "kwcheck", "kwcheck [--json]",
    "Checks the installation in the current folder: its configuration files, every\n"
    "index of the file table, each index against its data file, and the drives\n"
    "its folders are on (a mount option that keeps locks on one machine).\n",
    "  0  the installation is sound\n"
    "  1  it is not (each finding listed)\n"
    "  2  it cannot be checked here, or bad usage\n"};

// getcwd counts the terminating null, so a path of up to 4095 characters fits. When it fails it
// returns null, and "." stands in, which still names the current folder.
std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : ".";
}

// Arguments are taken left to right, and the first one that settles the outcome ends the run:
// "--json --help" prints the help and exits 0, while "--bogus --help" exits 2 with the usage text.
int Run(const std::vector<std::string>& args) {
    bool json = false;
    for (const std::string& a : args) {
        if (a == "--json") {
            json = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << base::HelpText(kHelp);
            return kExitSound;
        } else if (a == "--version") {
            std::cout << base::VersionText("kwcheck");
            return kExitSound;
        } else {
            std::cerr << "kwcheck: unexpected argument \"" << a << "\"\n" << base::UsageText(kHelp);
            return kExitCannotRun;
        }
    }
    const platform::Settings settings = platform::Settings::FromEnvironment();
    const std::string folder = CurrentDirectory();
    kwcheck::Findings findings;
    auto inst = installation::Installation::Open(settings, folder);
    if (!inst) {
        // A failed Open has two meanings, told apart by the file table. Without the table there is
        // no installation to judge, and the run ends with 2; with it the installation is there but
        // unsound, which counts as a finding and ends with 1.
        platform::DosFileSystem fs(settings.drives, folder);
        if (!fs.Exists(data::kFileTableName)) {
            std::cerr << "kwcheck: " << folder
                      << " is not an installation folder: " << data::kFileTableName
                      << " does not exist\n";
            return kExitCannotRun;
        }
        findings.Add(data::kFileTableName, inst.message());
    } else {
        kwcheck::CheckConfiguration(*inst, findings);
        kwcheck::CheckIndexes(*inst, findings);
        kwcheck::CheckDrives(*inst, platform::ReadMountInfo(), findings);
    }
    // The report is printed on this path even when Open failed, with its message as the one
    // finding. Errors that end the run early go to cerr, and --json changes the format but not the
    // exit code.
    std::cout << (json ? kwcheck::JsonReport(findings, folder)
                       : kwcheck::TextReport(findings, folder));
    return findings.Sound() ? kExitSound : kExitUnsound;
}

}  // namespace

int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
