/*
 * Parses kwexport's arguments into ExportOptions and builds its usage text. getopt_long first
 * collects the options, then the words left over are read for the kind of export, and last come
 * the rules that tie options to each other, which need the whole line to be known. Errors are
 * returned as text for the caller to show; nothing is printed here. The field lists in the usage
 * text come from the report's menus through CustomerQuery.
 */
#include "tools/kwexport/ExportCommandLine.h"

#include <getopt.h>

#include "tools/kwexport/CustomerQuery.h"

namespace kw::kwexport {
namespace {

// The names, wrapped after a comma so that no line passes 80 columns.
std::string Wrapped(const std::string& lead, const std::vector<std::string>& names) {
    // Later lines are indented by the width of the lead, so the names stand in one column under
    // the first.
    const std::string indent(lead.size(), ' ');
    std::string out = lead, line = lead;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string word = names[i] + (i + 1 < names.size() ? "," : "");
        // A line longer than the indent already holds a name. The test keeps a first name from
        // being wrapped onto another line, so a name too long for the width stands alone instead
        // of leaving an empty line. The 1 is the blank before the word: 70 columns and a word of 8
        // make 79 and still fit, a word of 9 wraps.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > 79) {
            out += "\n" + indent;
            line = indent;
        } else if (line.size() > indent.size()) {
            out += " ";
            line += " ";
        }
        out += word;
        line += word;
    }
    return out + "\n";
}

platform::Result<char> DelimiterNamed(const std::string& text) {
    // Besides the word "tab", a backslash followed by "t" is taken, as a shell passes it on
    // unchanged, and so is a real tab character.
    if (text == "tab" || text == "\\t" || text == "\t") return '\t';
    // The size is counted in bytes, so a character that takes several bytes in UTF-8 is refused.
    // Quote, CR and LF already have a meaning in a CSV row and could not be told from a delimiter.
    if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80 || text[0] == '"' ||
        text[0] == '\r' || text[0] == '\n')
        return platform::Error{
            "--delimiter takes one character other than a double quote, "
            "CR or LF (or \"tab\"), not \"" +
            text + "\""};
    return text[0];
}

// Starts above the range of a char, so that the long option without a letter cannot collide with a
// short one.
enum LongOnly { kBom = 256 };

// Each long option with a letter returns that letter, so both forms reach the same case in the
// switch. The row of nulls ends the table for getopt_long.
const option kOptions[] = {
    {"where", required_argument, nullptr, 'w'},
    {"order", required_argument, nullptr, 's'},
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, 'f'},
    {"delimiter", required_argument, nullptr, 'd'},
    {"bom", no_argument, nullptr, kBom},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

std::string Usage() {
    return "usage: kwexport customers|tickets|items [-w FIELD=VALUE]... [-s FIELD]...\n"
           "                [-f csv|xlsx] [-d CHAR] [--bom] [-o FILE]\n"
           "Writes the records of the installation in the current folder as CSV (to\n"
           "standard output, or FILE) or as an xlsx workbook (to FILE).\n"
           "  -w, --where FIELD=VALUE  only the customers the condition includes\n"
           "  -s, --order FIELD        customers sorted by the field\n"
           "  -o, --output FILE        write FILE (whole, or not at all)\n"
           "  -f, --format csv|xlsx    CSV (the default) or a spreadsheet workbook\n"
           "  -d, --delimiter CHAR     the CSV cell delimiter (\",\"; \"tab\" for a tab)\n"
           "      --bom                begin the CSV with a UTF-8 byte-order mark\n"
           "--where and --order select and sort customers as the customer report does.\n" +
           Wrapped("  include fields: ", IncludeOptionNames()) +
           Wrapped("  sort fields:    ", SortOptionNames());
}

platform::Result<ExportOptions> ParseExportCommandLine(const std::vector<std::string>& args) {
    ExportOptions options;
    // getopt_long expects the program name in front and pointers to writable text. The words are
    // copied for that and must not grow once argv points into them.
    std::vector<std::string> words = {"kwexport"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // argv ends in a null pointer as main's does; argc does not count it.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    bool haveDelimiter = false;
    optind = 0;  // a fresh scan (GNU getopt), so that the parse can be run again
    // Keeps getopt from printing its own messages, since the errors are returned to the caller.
    opterr = 0;
    for (;;) {
        // The leading ":" makes a missing value come back as ':' instead of '?', which lets the
        // two errors be told apart.
        const int c = getopt_long(argc, argv.data(), ":w:s:o:f:d:hV", kOptions, nullptr);
        if (c == -1) break;
        // The word that was refused: getopt has just stepped past it.
        const std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        switch (c) {
            case 'w':
                // --where and --order add up in the order given; for --output, --format and
                // --delimiter the last one given counts.
                options.request.where.push_back(optarg);
                break;
            case 's':
                options.request.order.push_back(optarg);
                break;
            case 'o':
                options.output = optarg;
                break;
            case 'f': {
                const std::string f = optarg;
                if (f != "csv" && f != "xlsx")
                    return platform::Error{"--format is csv or xlsx, not \"" + f + "\""};
                options.format = f == "csv" ? OutputFormat::Csv : OutputFormat::Xlsx;
                break;
            }
            case 'd': {
                auto d = DelimiterNamed(optarg);
                if (!d) return platform::Error{d.message()};
                options.csv.delimiter = *d;
                // The value alone cannot show whether the option was given, as "-d ," equals the
                // default.
                haveDelimiter = true;
                break;
            }
            case kBom:
                options.csv.byteOrderMark = true;
                break;
            case 'h':
                options.help = true;
                break;
            case 'V':
                options.version = true;
                break;
            case ':':
                return platform::Error{given + " needs a value"};
            default:
                return platform::Error{"unknown option \"" + given + "\""};
        }
    }
    bool haveKind = false;
    // getopt_long normally moves the plain words behind the options, so from optind on there
    // should be just the kind. A second kind is refused like any other word.
    for (int i = optind; i < argc; ++i) {
        const std::string a = argv[i];
        if (!haveKind && (a == "customers" || a == "tickets" || a == "items")) {
            haveKind = true;
            options.request.kind = a == "customers" ? ExportKind::Customers
                                   : a == "tickets" ? ExportKind::Tickets
                                                    : ExportKind::Items;
        } else {
            return platform::Error{"unexpected argument \"" + a + "\""};
        }
    }
    // Help and version need no kind of export, so they leave before the checks below; a bad option
    // or stray word has already been refused by then.
    if (options.help || options.version) return options;
    if (!haveKind) return platform::Error{"say what to export: customers, tickets or items"};
    if (options.request.kind != ExportKind::Customers &&
        (!options.request.where.empty() || !options.request.order.empty()))
        return platform::Error{"--where and --order select customers only"};
    if (options.format == OutputFormat::Xlsx) {
        // A workbook is not sent to standard output, so a file name is required.
        if (options.output.empty())
            return platform::Error{"--format xlsx writes a file: name it with --output FILE"};
        if (haveDelimiter || options.csv.byteOrderMark)
            return platform::Error{"--delimiter and --bom are for CSV, not xlsx"};
    }
    return options;
}

}  // namespace kw::kwexport
