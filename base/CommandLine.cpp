#include "base/CommandLine.h"

#include <getopt.h>

#include <string_view>

#include "base/ProgramVersion.h"

namespace kw::base {

std::string HelpText(const ProgramHelp& help) {
    std::string text = "Usage: " + help.synopsis + "\n";
    if (!help.description.empty()) text += "\n" + help.description;
    text +=
        "\n  -h, --help     show this text and exit\n  -V, --version  show the version and exit\n";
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

bool ReadCommandLine::Has(const std::string& name) const {
    for (const GivenOption& o : options)
        if (o.name == name) return true;
    return false;
}

platform::Result<ReadCommandLine> ReadOptions(const std::vector<std::string>& args,
                                              const std::vector<OptionSpec>& specs) {
    std::vector<OptionSpec> all = specs;
    all.push_back({"help", 'h', false});
    all.push_back({"version", 'V', false});
    std::vector<option> longOptions;
    std::string shortOptions = ":";  // a missing value reported as ':'
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each option answers with 256 + its index; a short name maps onto it below.
        longOptions.push_back({all[i].longName, all[i].takesValue ? required_argument : no_argument,
                               nullptr, static_cast<int>(256 + i)});
        if (all[i].shortName) {
            shortOptions += all[i].shortName;
            if (all[i].takesValue) shortOptions += ':';
        }
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    std::vector<std::string> words = {"program"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    ReadCommandLine read;
    optind = 0;  // a fresh scan (GNU getopt), so that a command line can be read again
    opterr = 0;  // the caller says what is wrong, in its own words
    for (;;) {
        const int c =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (c == -1) break;
        // The word that was refused: getopt has just stepped past it.
        const std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        if (c == ':') {
            std::string name = given;
            if (optopt > 0 && optopt < 256) name = std::string("-") + static_cast<char>(optopt);
            return platform::Error{name + " needs a value"};
        }
        if (c == '?') {
            if (optopt > 0 && optopt < 256)
                return platform::Error{std::string("unknown option \"-") +
                                       static_cast<char>(optopt) + "\""};
            return platform::Error{"unknown option \"" + given + "\""};
        }
        std::size_t index = all.size();
        if (c >= 256) {
            index = static_cast<std::size_t>(c - 256);
        } else {
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].shortName == c) index = i;
        }
        if (index >= all.size()) return platform::Error{"unknown option \"" + given + "\""};
        read.options.push_back(
            {all[index].longName, all[index].takesValue && optarg ? std::string(optarg) : ""});
    }
    for (int i = optind; i < argc; ++i) read.operands.push_back(argv[i]);
    return read;
}

std::optional<int> AnswerHelpOrVersion(const ReadCommandLine& read, const ProgramHelp& help,
                                       std::ostream& out) {
    if (read.Has("help")) {
        out << HelpText(help);
        return 0;
    }
    if (read.Has("version")) {
        out << VersionText(help.name);
        return 0;
    }
    return std::nullopt;
}

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramHelp& help,
                                       std::ostream& out) {
    if (argc != 2) return std::nullopt;
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        out << HelpText(help);
        return 0;
    }
    if (arg == "--version" || arg == "-V") {
        out << VersionText(help.name);
        return 0;
    }
    return std::nullopt;
}

std::optional<int> AnswerNoArguments(int argc, const char* const* argv, const ProgramHelp& help,
                                     std::ostream& out, std::ostream& err) {
    if (argc <= 1) return std::nullopt;
    auto read = ReadOptions(std::vector<std::string>(argv + 1, argv + argc), {});
    if (!read) {
        err << help.name << ": " << read.message() << "\n" << UsageText(help);
        return kExitBadUsage;
    }
    if (!read->operands.empty()) {
        err << help.name << ": takes no arguments (\"" << read->operands.front() << "\" given)\n"
            << UsageText(help);
        return kExitBadUsage;
    }
    return AnswerHelpOrVersion(*read, help, out);  // or nothing but "--": the program runs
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
