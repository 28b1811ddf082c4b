#include "tools/kwprint/CommandLine.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "base/CommandLine.h"

namespace kw::kwprint {
namespace {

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

const char* Usage() {
    return "usage: kwprint -t N [-p FILE] [-i PREFIX] [-r D] [-P A-B] [--paper a4] [INPUT]\n"
           "       kwprint -s S [-p FILE] [-i PREFIX] [-r D] [-P A-B] [--paper a4] [INPUT]\n"
           "  Draws the pages that printer type N (1-14) prints from the print stream\n"
           "  INPUT (standard input when left out). --station takes the printer type of\n"
           "  station S from Kw2.Mas in the current directory. --pdf writes every page\n"
           "  to one PDF file; --png writes PREFIX-001.png, PREFIX-002.png ... at D dots\n"
           "  an inch (150 when left out) and lists the images it wrote on standard output,\n"
           "  one a line. --pages A-B draws pages A to B only (A alone: that page).\n"
           "  Names may hold strftime fields (%Y%m%d-%H%M%S).\n"
           "  -t, --type N        the printer type of the stream\n"
           "  -s, --station S     the printer type of station S\n"
           "  -p, --pdf FILE      every page into one PDF\n"
           "  -i, --png PREFIX    one PNG image a page\n"
           "  -r, --dpi D         the images' resolution\n"
           "  -P, --pages A-B     the pages drawn\n"
           "      --paper a4      the PDF on A4 sheets, each page centred (letter: as\n"
           "                      printed)\n";
}

platform::Result<Options> ParseCommandLine(const std::vector<std::string>& args) {
    auto read = base::ReadOptions(args, {{"type", 't', true},
                                         {"station", 's', true},
                                         {"pdf", 'p', true},
                                         {"png", 'i', true},
                                         {"dpi", 'r', true},
                                         {"pages", 'P', true},
                                         {"paper", 0, true}});
    if (!read) return Fail(read.message());
    Options options;
    options.help = read->Has("help");
    options.version = read->Has("version");
    if (options.help || options.version) return options;
    for (const base::GivenOption& o : read->options) {
        const std::string& value = o.value;
        if (o.name == "type") {
            auto n = WholeNumber(value);
            if (!n || *n < 1 || *n > 14)
                return Fail("--type must be a printer type from 1 to 14, not" + Given(value));
            options.printerType = static_cast<int>(*n);
        } else if (o.name == "station") {
            auto n = WholeNumber(value);
            if (!n || *n < 1 || *n > 20)
                return Fail("--station must be a station from 1 to 20, not" + Given(value));
            options.station = static_cast<int>(*n);
        } else if (o.name == "pdf") {
            options.pdf = value;
            if (options.pdf.empty()) return Fail("--pdf needs a file name");
        } else if (o.name == "png") {
            options.pngPrefix = value;
            if (options.pngPrefix.empty()) return Fail("--png needs a name prefix");
        } else if (o.name == "dpi") {
            auto n = WholeNumber(value);
            if (!n || *n < 10 || *n > 1200)
                return Fail("--dpi must be from 10 to 1200, not" + Given(value));
            options.dpi = static_cast<double>(*n);
        } else if (o.name == "paper") {
            std::string lower;
            for (char c : value)
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower != "letter" && lower != "a4")
                return Fail("--paper is letter or a4, not \"" + value + "\"");
            options.paper = lower;
        } else if (o.name == "pages") {
            const std::size_t dash = value.find('-');
            auto first = WholeNumber(value.substr(0, dash));
            auto last = dash == std::string::npos ? first : WholeNumber(value.substr(dash + 1));
            if (!first || !last || *first < 1 || *last < *first)
                return Fail("--pages must be A-B with 1 <= A <= B, or one page number, not" +
                            Given(value));
            options.firstPage = static_cast<int>(*first);
            options.lastPage = static_cast<int>(*last);
        }
    }
    if (read->operands.size() > 1) return Fail("only one INPUT may be given");
    if (!read->operands.empty()) options.input = read->operands.front();
    if (options.printerType && options.station) return Fail("give --type or --station, not both");
    if (!options.printerType && !options.station) return Fail("give --type N or --station S");
    if (options.pdf.empty() && options.pngPrefix.empty())
        return Fail("give --pdf FILE or --png PREFIX");
    return options;
}

std::string PngPageName(const std::string& prefix, int page) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", page);
    return prefix + "-" + number + ".png";
}

}  // namespace kw::kwprint
