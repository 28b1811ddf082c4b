/*
 * Reads the arguments of kwexport into an options record, or returns the message for the first
 * mistake. Conditions and order fields are only collected here as text; their names and values are
 * not checked, which is the work of ChoicesFor. Rules that depend on several arguments are tested
 * after the loop, so the order of the arguments does not matter.
 */
#include "tools/kwexport/ExportCommandLine.h"

#include "tools/kwexport/CustomerQuery.h"

namespace kw::kwexport {
namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out;
}

}  // namespace

// The field names are taken from the menus each time, so the text follows any change to them.
std::string Usage() {
    return "usage: kwexport customers|tickets|items [--where FIELD=VALUE]... [--order FIELD]...\n"
           "                [--output FILE]\n"
           "Writes the records of the installation in the current folder as CSV.\n"
           "--where and --order select and sort customers as the customer report does.\n"
           "  include fields: " +
           Joined(IncludeOptionNames()) +
           "\n"
           "  sort fields:    " +
           Joined(SortOptionNames()) + "\n";
}

platform::Result<ExportOptions> ParseExportCommandLine(const std::vector<std::string>& args) {
    ExportOptions options;
    bool haveKind = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again. The
        // value is accepted whatever it looks like, even with leading dashes. The reference a
        // still names the option itself afterwards.
        auto value = [&](const char* name) -> platform::Result<std::string> {
            if (i + 1 >= args.size()) return platform::Error{std::string(name) + " needs a value"};
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after a help or version request, so a wrong argument is still
            // reported as an error.
            options.help = true;
        } else if (a == "--version") {
            options.version = true;
        } else if (a == "--where" || a == "--order" || a == "--output") {
            auto v = value(a.c_str());
            if (!v) return platform::Error{v.message()};
            // Repeated conditions and order fields add up in the order given, while a repeated
            // output file replaces the earlier one.
            if (a == "--where") options.request.where.push_back(*v);
            if (a == "--order") options.request.order.push_back(*v);
            if (a == "--output") options.output = *v;
        } else if (!haveKind && (a == "customers" || a == "tickets" || a == "items")) {
            haveKind = true;
            options.request.kind = a == "customers" ? ExportKind::Customers
                                   : a == "tickets" ? ExportKind::Tickets
                                                    : ExportKind::Items;
        } else {
            return platform::Error{"unexpected argument \"" + a + "\""};
        }
    }
    // This comes before the check for a kind, so that help and version can be asked for alone.
    if (options.help || options.version) return options;
    if (!haveKind) return platform::Error{"say what to export: customers, tickets or items"};
    if (options.request.kind != ExportKind::Customers &&
        (!options.request.where.empty() || !options.request.order.empty()))
        return platform::Error{"--where and --order select customers only"};
    return options;
}

}  // namespace kw::kwexport
