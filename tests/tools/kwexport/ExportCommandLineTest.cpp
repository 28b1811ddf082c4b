// kwexport's command line as getopt_long reads it: long and short forms,
// "--opt=value" and "--opt value", "--" ending the options, and the refusals.
#include <gtest/gtest.h>

#include "tools/kwexport/ExportCommandLine.h"

namespace kw::kwexport {
namespace {

// One command line and what the parser should make of it. args leaves out the program name, and a
// field whose option is not given holds the default: CSV, a comma, no byte order mark, an empty
// output name.
struct Accepted {
    std::vector<std::string> args;
    ExportKind kind;
    OutputFormat format;
    std::string output;
    char delimiter;
    bool bom;
    std::vector<std::string> where;
};

// The kind may stand before or after the options, and a short option may be joined to its value,
// as in -ox.csv. --where=Zip=92801 is cut at its first equals sign, leaving Zip=92801, and
// repeated conditions keep their order. A lone - after -o is taken as its value and stored as it
// is.
TEST(ExportCommandLine, LongAndShortFormsReadAlike) {
    const Accepted cases[] = {
        {{"customers"}, ExportKind::Customers, OutputFormat::Csv, "", ',', false, {}},
        {{"items", "--output=x.csv"},
         ExportKind::Items,
         OutputFormat::Csv,
         "x.csv",
         ',',
         false,
         {}},
        {{"items", "--output", "x.csv"},
         ExportKind::Items,
         OutputFormat::Csv,
         "x.csv",
         ',',
         false,
         {}},
        {{"-o", "x.csv", "tickets"},
         ExportKind::Tickets,
         OutputFormat::Csv,
         "x.csv",
         ',',
         false,
         {}},
        {{"-ox.csv", "tickets"}, ExportKind::Tickets, OutputFormat::Csv, "x.csv", ',', false, {}},
        {{"customers", "-f", "xlsx", "-o", "c.xlsx"},
         ExportKind::Customers,
         OutputFormat::Xlsx,
         "c.xlsx",
         ',',
         false,
         {}},
        {{"customers", "--format=xlsx", "--output=c.xlsx"},
         ExportKind::Customers,
         OutputFormat::Xlsx,
         "c.xlsx",
         ',',
         false,
         {}},
        {{"customers", "-d", ";", "--bom"},
         ExportKind::Customers,
         OutputFormat::Csv,
         "",
         ';',
         true,
         {}},
        {{"customers", "--delimiter=tab"},
         ExportKind::Customers,
         OutputFormat::Csv,
         "",
         '\t',
         false,
         {}},
        {{"customers", "-w", "City=ANAHEIM", "--where=Zip=92801"},
         ExportKind::Customers,
         OutputFormat::Csv,
         "",
         ',',
         false,
         {"City=ANAHEIM", "Zip=92801"}},
        // After "--" a word is an argument even when it looks like an option.
        {{"-o", "out.csv", "--", "customers"},
         ExportKind::Customers,
         OutputFormat::Csv,
         "out.csv",
         ',',
         false,
         {}},
        {{"-o", "-", "customers"}, ExportKind::Customers, OutputFormat::Csv, "-", ',', false, {}},
    };
    for (const Accepted& c : cases) {
        std::string shown;
        // The cases have no names, so the joined arguments identify one in a failure message.
        for (const auto& a : c.args) shown += a + " ";
        auto o = ParseExportCommandLine(c.args);
        ASSERT_TRUE(o.ok()) << shown << o.message();
        EXPECT_EQ(o->request.kind, c.kind) << shown;
        EXPECT_EQ(o->format, c.format) << shown;
        EXPECT_EQ(o->output, c.output) << shown;
        EXPECT_EQ(o->csv.delimiter, c.delimiter) << shown;
        EXPECT_EQ(o->csv.byteOrderMark, c.bom) << shown;
        EXPECT_EQ(o->request.where, c.where) << shown;
    }
}

TEST(ExportCommandLine, RefusalsSayWhatIsWrong) {
    // The --bom case with xlsx also names an output, since xlsx without one is refused for that
    // instead. A double quote is a single character but no delimiter, as it already encloses
    // quoted cells. After -- the word --where is an argument, so it is reported as unexpected and
    // not as an option lacking its value.
    struct Refused {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"customers", "--output"}, "--output needs a value"},
        {{"customers", "-o"}, "-o needs a value"},
        {{"customers", "--colour"}, "unknown option \"--colour\""},
        {{"customers", "-x"}, "unknown option \"-x\""},
        {{"customers", "--format=ods"}, "--format is csv or xlsx, not \"ods\""},
        {{"customers", "-f", "xlsx"}, "name it with --output FILE"},
        {{"customers", "-f", "xlsx", "--bom", "-o", "a"}, "--delimiter and --bom are for CSV"},
        {{"customers", "-d", ";;"}, "--delimiter takes one character"},
        {{"customers", "-d", "\""}, "--delimiter takes one character"},
        {{"customers", "tickets"}, "unexpected argument \"tickets\""},
        {{"--", "--where"}, "unexpected argument \"--where\""},
        {{"-o", "a.csv"}, "say what to export"},
        {{"tickets", "-w", "City=X"}, "select customers only"},
    };
    for (const Refused& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        auto o = ParseExportCommandLine(c.args);
        ASSERT_FALSE(o.ok()) << shown;
        EXPECT_NE(o.message().find(c.message), std::string::npos) << shown << ": " << o.message();
    }
}

TEST(ExportCommandLine, TheUsageFitsEightyColumns) {
    const std::string usage = Usage();
    std::size_t start = 0;
    // Measures lines without their line feeds. For "ab", a line feed and "cd", the ends are 2 and
    // 5, both lengths are 2, and start becomes 3 and then 6, which is past the end and stops the
    // loop.
    while (start < usage.size()) {
        std::size_t end = usage.find('\n', start);
        // The last line may have no line feed; left at npos, end + 1 would wrap to 0 and the loop
        // would begin again without end.
        if (end == std::string::npos) end = usage.size();
        // Counts bytes, which equal columns as long as the usage is plain ASCII.
        EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace
}  // namespace kw::kwexport
