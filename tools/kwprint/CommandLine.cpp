/*
 * Turns the arguments of kwprint into an Options value, or into an error at the first one that
 * does not fit. A single pass from left to right reads each option with its value and tests that
 * value's range; rules that involve several options wait until the pass is over, so the options
 * may come in any order. When an option is repeated, the last value stands. The usage text and the
 * naming of page images are kept here too.
 */
#include "tools/kwprint/CommandLine.h"

#include <cstdio>
#include <ctime>

namespace kw::kwprint {
namespace {

// Accepts digits only, so a sign, a space or a decimal point is refused. The limit of six
// characters keeps the value at or below 999999, which fits a long and the later casts to int.
// "150" builds up as 1, 15, 150.
std::optional<long> WholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

platform::Error Fail(const std::string& message) { return platform::Error{message}; }

// The value given, quoted, for a refusal that names it.
std::string Given(const std::string& value) { return " \"" + value + "\""; }

}  // namespace

// The range of N repeats the bounds tested in ParseCommandLine, so the two must change together.
// Names with strftime fields are stored by the parser as typed.
const char* Usage() {
    return "usage: kwprint --type N [--pdf FILE] [--png PREFIX] [--dpi D] [--pages A-B] [INPUT]\n"
           "       kwprint --station S [--pdf FILE] [--png PREFIX] [--dpi D] [--pages A-B] "
           "[INPUT]\n"
           "  Draws the pages that printer type N (1-14) prints from the print stream\n"
           "  INPUT (standard input when left out). --station takes the printer type of\n"
           "  station S from Kw2.Mas in the current directory. --pdf writes every page\n"
           "  to one PDF file; --png writes PREFIX-001.png, PREFIX-002.png ... at D dots\n"
           "  an inch (150 when left out) and lists the images it wrote on standard output,\n"
           "  one a line. --pages A-B draws pages A to B only (A alone: that page).\n"
           "  Names may hold strftime fields (%Y%m%d-%H%M%S).\n";
}

platform::Result<Options> ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    // Kept apart from options.input so that an empty INPUT still counts as given and a second one
    // is refused.
    bool haveInput = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--type" || arg == "--station" || arg == "--pdf" ||
                                arg == "--png" || arg == "--dpi" || arg == "--pages";
        // Tested once for all options that take a value, which makes each args[++i] below safe to
        // read.
        if (takesValue && i + 1 >= args.size()) return Fail(arg + " needs a value");
        if (arg == "--type") {
            // The increment moves past the value, so the loop does not read it as an argument of
            // its own; args[i] in the refusal is then the value.
            auto n = WholeNumber(args[++i]);
            if (!n || *n < 1 || *n > 14)
                return Fail("--type must be a printer type from 1 to 14, not" + Given(args[i]));
            options.printerType = static_cast<int>(*n);
        } else if (arg == "--station") {
            auto n = WholeNumber(args[++i]);
            if (!n || *n < 1 || *n > 20)
                return Fail("--station must be a station from 1 to 20, not" + Given(args[i]));
            options.station = static_cast<int>(*n);
        } else if (arg == "--pdf") {
            options.pdf = args[++i];
            // An empty name has to be refused here, because after the loop an empty string means
            // that the option was not given.
            if (options.pdf.empty()) return Fail("--pdf needs a file name");
        } else if (arg == "--png") {
            options.pngPrefix = args[++i];
            if (options.pngPrefix.empty()) return Fail("--png needs a name prefix");
        } else if (arg == "--dpi") {
            auto n = WholeNumber(args[++i]);
            if (!n || *n < 10 || *n > 1200)
                return Fail("--dpi must be from 10 to 1200, not" + Given(args[i]));
            options.dpi = static_cast<double>(*n);
        } else if (arg == "--pages") {
            const std::string& range = args[++i];
            // "3-7" gives 3 and 7. "4" has no dash, so substr takes the whole text and last copies
            // first, giving 4 and 4. "-5", "5-" and "2-4-6" each leave a part that WholeNumber
            // refuses, and "7-3" fails the order test.
            const std::size_t dash = range.find('-');
            auto first = WholeNumber(range.substr(0, dash));
            auto last = dash == std::string::npos ? first : WholeNumber(range.substr(dash + 1));
            if (!first || !last || *first < 1 || *last < *first)
                return Fail("--pages must be A-B with 1 <= A <= B, or one page number, not" +
                            Given(range));
            options.firstPage = static_cast<int>(*first);
            options.lastPage = static_cast<int>(*last);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short to count as an option and is taken as INPUT in the branches
            // below.
            return Fail("unknown option " + arg);
        } else if (haveInput) {
            return Fail("only one INPUT may be given");
        } else {
            options.input = arg;
            haveInput = true;
        }
    }
    // Exactly one source of the printer type must be given, while --pdf and --png may be used
    // together as long as one is there.
    if (options.printerType && options.station) return Fail("give --type or --station, not both");
    if (!options.printerType && !options.station) return Fail("give --type N or --station S");
    if (options.pdf.empty() && options.pngPrefix.empty())
        return Fail("give --pdf FILE or --png PREFIX");
    return options;
}

// Page 7 of prefix "out" becomes out-007.png. Three digits are a minimum: page 1000 gives
// out-1000.png, and from there names no longer sort in page order.
std::string PngPageName(const std::string& prefix, int page) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", page);
    return prefix + "-" + number + ".png";
}

}  // namespace kw::kwprint
