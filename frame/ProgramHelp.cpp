/*
 * Builds the --help texts of three programs from shared pieces. Each public function hands its
 * program's name, purpose and exit program to Program, which appends the installation line, the
 * settings list and the exit-status table, so an edit to a shared piece shows in all three texts.
 * Line breaks and column alignment are part of the strings themselves.
 */
#include "frame/ProgramHelp.h"

#include <string>

namespace kw::frame {
namespace {

// Ends in one newline and Settings begins with another, which together leave a blank line before
// the settings heading.
constexpr const char* kInstallation =
    "Run it in the directory of an installation (Kw1.Mas, Kw2.Mas, KwB1.Mas, KW3.MAS).\n";

std::string Settings(bool statements) {
    std::string text =
        "\nSettings (environment variables, all optional):\n"
        "  KW_DRIVE_<L>      directory that DOS drive letter L stands for (default: the\n"
        "                    current directory)\n"
        "  KW_STATION        this workstation's connection number (default: station 1)\n"
        "  KW_PRINTER        printer device: a file (output appended) or |command, each\n"
        "                    print run piped into a new run of it (default: LPT1.PRN)\n"
        "  KW_PRINTER_LOG    file that receives a printer command's output and errors\n"
        "  KW_CLOCK          fixed date and time, YYYY-MM-DD or YYYY-MM-DD HH:MM:SS\n"
        "  KW_DISPLAY        terminal or headless (default: terminal when standard\n"
        "                    output is a terminal, headless when KW_KEYS is set;\n"
        "                    with neither the program ends at once, status 1)\n"
        "  KW_KEYS           key script read instead of the keyboard\n"
        "  KW_SCREEN         file that receives screen snapshots\n";
    // Only StmprtHelp passes true, so the other two texts go straight from KW_SCREEN to KW_SYNC.
    if (statements)
        text += "  KW_STATEMENT_PDF  file-name pattern: each statement also as its own PDF\n";
    text += "  KW_SYNC           1: the index kit syncs its journal and index to disk\n";
    return text;
}

// The statuses are typed out here and not built from the platform::kExit constants, so a changed
// constant needs its line changed too. RunProgram adds the signal's number to kExitBySignal: under
// the 128+n line, signal 15 gives 143. It hands over to the exit program only on a normal end,
// which is why that program is named under status 0 alone.
std::string ExitStatuses(const std::string& exitProgram) {
    return "  0      normal end, handing over to " + exitProgram +
           " (looked up in the programs'\n"
           "         directory, then on PATH; when there is none, the program ends)\n"
           "  1      a fatal start-up end; its message is also on standard error\n"
           "  2      a run-time file error, a run cut short by a damaged index, or a\n"
           "         bad argument\n"
           "  3      the key script ran out\n"
           "  128+n  ended by signal n\n";
}

// The `what` text must end in a newline, since kInstallation is joined to it with no separator.
base::ProgramHelp Program(const std::string& name, const std::string& what,
                          const std::string& exitProgram, bool statements) {
    return base::ProgramHelp{name, name, what + kInstallation + Settings(statements),
                             ExitStatuses(exitProgram)};
}

}  // namespace

// The exit program repeats the one in CusrepProfile, and nothing ties the two together; change
// both or the help names the wrong program. The same holds for the two functions below and their
// profiles.
base::ProgramHelp CusrepHelp() {
    return Program("cusrep",
                   "Prints customer master reports (customers chosen by kind, sorted and\n"
                   "filtered, in four formats, optionally with their tickets), mailing\n"
                   "labels, rolodex and V.I.P. cards.\n",
                   "MENU0", false);
}

base::ProgramHelp StmprtHelp() {
    return Program("stmprt",
                   "Prints accounts-receivable statements (for every account customer, one\n"
                   "customer or one billing cycle) and the forms-alignment test.\n",
                   "ARMENU", true);
}

base::ProgramHelp BilctrHelp() {
    return Program("bilctr",
                   "Builds and lists the billing-center file and zeroes the balances of\n"
                   "charge-class members.\n",
                   "CUSMNT", false);
}

}  // namespace kw::frame
