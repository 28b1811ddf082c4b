#pragma once
// The options every executable answers: --help (its usage: what it does, its
// settings, its exit statuses) and --version (the project version and the
// commit), both on standard output with status 0.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kw::base {

struct ProgramHelp {
    std::string name;         // "cusrep"
    std::string synopsis;     // the usage lines, each starting with the name
    std::string description;  // what it does, options, settings: plain text
    std::string exitStatus;   // one line a status
};

inline constexpr int kExitBadUsage = 2;

// The full --help text.
std::string HelpText(const ProgramHelp& help);
// The --version line: "<name> (kw) <version>, commit <commit>".
std::string VersionText(const std::string& name);
// The short reminder shown after a refused argument.
std::string UsageText(const ProgramHelp& help);

// For a tool with arguments of its own: when the only argument is --help or
// --version, answers it on out and gives the status (0); otherwise nothing,
// and the tool reads its arguments as usual.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramHelp& help,
                                       std::ostream& out);

// For a program that takes no arguments: --help and --version are answered
// on out (status 0); any other argument is refused on err with the usage
// (status 2); no argument gives nothing, and the program runs.
std::optional<int> AnswerNoArguments(int argc, const char* const* argv, const ProgramHelp& help,
                                     std::ostream& out, std::ostream& err);

// The value of an option that takes a whole number from low to high: the
// number, or a refusal that names the option and the value given, e.g.
// "--customers: \"abc\" is not a whole number from 1 to 32766".
platform::Result<long> OptionNumber(std::string_view option, std::string_view text, long low,
                                    long high);

}  // namespace kw::base
