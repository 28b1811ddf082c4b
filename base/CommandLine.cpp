/*
 * Builds the help, version and usage texts, answers the arguments that ask for them, and parses
 * whole-number option values. The two Answer functions return an exit status when the program
 * should stop and an empty optional when it should go on. Output goes to the caller's streams;
 * nothing here exits the process.
 */
#include "base/CommandLine.h"

#include <string_view>

#include "base/ProgramVersion.h"

namespace kw::base {

std::string HelpText(const ProgramHelp& help) {
    std::string text = "Usage: " + help.synopsis + "\n";
    if (!help.description.empty()) text += "\n" + help.description;
    text += "\n  --help     show this text and exit\n  --version  show the version and exit\n";
    if (!help.exitStatus.empty()) text += "\nExit status:\n" + help.exitStatus;
    text += "\nSee also man " + help.name + " and man 7 kw.\n";
    return text;
}

std::string VersionText(const std::string& name) {
    return name + " (kw) " + ProjectVersion() + ", commit " + SourceCommit() + "\n";
}

std::string UsageText(const ProgramHelp& help) {
    return "Usage: " + help.synopsis + "\nTry '" + help.name + " --help' for more.\n";
}

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramHelp& help,
                                       std::ostream& out) {
    // A help or version flag beside other arguments is not answered here: "--help x" gives
    // nullopt, which AnswerNoArguments then turns into a refusal.
    if (argc != 2) return std::nullopt;
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        out << HelpText(help);
        return 0;
    }
    if (arg == "--version") {
        out << VersionText(help.name);
        return 0;
    }
    return std::nullopt;
}

std::optional<int> AnswerNoArguments(int argc, const char* const* argv, const ProgramHelp& help,
                                     std::ostream& out, std::ostream& err) {
    if (argc <= 1) return std::nullopt;
    // Tests whether a status is present, not its value, so a status of 0 still returns here.
    if (auto answered = AnswerHelpOrVersion(argc, argv, help, out)) return answered;
    // Only the first argument is quoted: "a b" is shown as "a ...".
    const std::string shown = argc == 2 ? std::string(argv[1]) : std::string(argv[1]) + " ...";
    err << help.name << ": takes no arguments (\"" << shown << "\" given)\n" << UsageText(help);
    return kExitBadUsage;
}

platform::Result<long> OptionNumber(std::string_view option, std::string_view text, long low,
                                    long high) {
    const auto refusal = [&] {
        return platform::Error{std::string(option) + ": \"" + std::string(text) +
                               "\" is not a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high)};
    };
    // Digits only (no sign, blank or exponent), and no more of them than
    // the highest value has: nothing is read into a number it is not.
    const std::size_t most = std::to_string(high).size();
    // With high 32766, five characters may pass, so value reaches at most 99999 before the range
    // check; "000001" is refused for its length, although "00001" reads as 1.
    if (text.empty() || text.size() > most) return refusal();
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return refusal();
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return refusal();
    return value;
}

}  // namespace kw::base
