// kwexport --where and --order against the customer report's own selection:
// the report's sort kit command built from the choices its selection screens
// leave, run by the sort kit into its result file, read back here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cusrep/ReportRun.h"
#include "platform/FileSet.h"
#include "sortkit/SortKit.h"
#include "support/TempDir.h"
#include "tools/kwexport/CustomerQuery.h"
#include "tools/kwexport/Exports.h"

namespace kw::kwexport {
namespace {

// Gives the record numbers in the order of the rows. A row's first cell must be the number,
// because stoi reads the text before the first comma and throws when it finds none.
std::vector<int> ExportedRecords(const std::string& csv) {
    std::vector<int> records;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) records.push_back(std::stoi(line.substr(0, line.find(','))));
    return records;
}

// What the report's screens leave for these include rows (option number and
// the value as the prompt keeps it) and sort options.
cusrep::ReportChoices ScreenChoices(const std::vector<cusrep::IncludeCondition>& include,
                                    const std::vector<std::string>& sort) {
    cusrep::ReportChoices c;
    // Row 1 is taken by option 17 before any row of the caller, so those begin at row 2: two
    // conditions fill rows 2 and 3 and leave the count at 3.
    c.IncludeChoice[1] = {"17", "O"};
    c.IncludeCount = 1;
    for (const auto& row : include)
        c.IncludeChoice[static_cast<std::size_t>(++c.IncludeCount)] = row;
    // Without sort options the defaults of ReportChoices stand. Otherwise the count restarts at 0
    // and is raised before use, so the options 4 and 2 fill slots 1 and 2.
    if (!sort.empty()) {
        c.SortCount = 0;
        for (const auto& s : sort) c.SortChoice[static_cast<std::size_t>(++c.SortCount)] = s;
    }
    return c;
}

// Runs the report's own sort command and returns the record numbers in the order of its result
// file, as the expected answer for the export.
std::vector<int> ReportSelection(installation::Installation& inst,
                                 const cusrep::ReportChoices& choices) {
    const data::FilePaths paths = inst.Paths(1);
    const std::string result = cusrep::ResultFileName(paths.DataPath, "9");
    // Starts at a value other than success, so the check below passes only if SortKit has set it.
    int error = -1;
    unsigned count = 0;
    sortkit::SortKit(
        inst.Fs(),
        cusrep::BuildSortCommand(choices, paths.DataPath, paths.RecordLength, result, "9"), error,
        count);
    EXPECT_EQ(error, 0);
    std::vector<int> records;
    platform::FileSet files(inst.Fs());
    if (count == 0) return records;
    EXPECT_TRUE(files.Open(3, result, platform::FileMode::RandomRead, 2));
    for (unsigned i = 1; i <= count; ++i) {
        auto bytes = files.ReadRecord(3, i);
        // A result record is a two-byte record number, low byte first: the bytes 2C 01 give 0x2C |
        // 0x01 << 8 = 300. The casts keep a byte of 80 hex or more from turning negative where
        // char is signed.
        records.push_back(static_cast<unsigned char>((*bytes)[0]) |
                          static_cast<unsigned char>((*bytes)[1]) << 8);
    }
    return records;
}

class CustomerSelection : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test needs the installation that kwdemo puts in this folder; a failed assertion in
        // SetUp keeps the test body from running with an empty inst.
        const std::string command =
            std::string(KW_BIN_DIR) + "/kwdemo " + dir.Path() + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto opened = installation::Installation::Open({}, dir.Path());
        ASSERT_TRUE(opened) << opened.message();
        inst.emplace(std::move(*opened));
    }
    // Declared before inst, so it is destroyed after it.
    test::TempDir dir;
    std::optional<installation::Installation> inst;
};

TEST_F(CustomerSelection, WhereAndOrderSelectWhatTheReportsSortKitCommandSelects) {
    // where and order are what kwexport is given; include and sort are the report's option numbers
    // for the same choice. The two number lists are separate: City is include 1 but sort 3. Values
    // differ too, since the prompt keeps b as B and a branch of 1 as a space and 1.
    struct Case {
        std::vector<std::string> where, order;
        std::vector<cusrep::IncludeCondition> include;
        std::vector<std::string> sort;
    } cases[] = {
        {{}, {"Last Name"}, {}, {"2"}},
        {{"city=b"}, {"Zip Code", "lastname"}, {{"1", "B"}}, {"4", "2"}},
        {{"Ytd Sales >=500"}, {"Ytd Sales"}, {{"10", "500"}}, {"12"}},
        {{"Ytd Sales <=250.5", "branch=1"}, {"City"}, {{"11", "250.5"}, {"4", " 1"}}, {"3"}},
        {{"Terms Code=1", "FC Toggle=y", "Release=p"},
         {"Account Rep", "Cust Code"},
         {{"13", " 1"}, {"16", "Y"}, {"3", "P"}},
         {"9", "1"}},
        {{"Class Code=nw"}, {}, {{"6", "NW"}}, {}},
        // Amounts as the prompt takes them: a sign, a point, two decimals.
        {{"Ytd Sales <=-12.5"}, {}, {{"11", "-12.5"}}, {}},
        {{"Ytd Sales >=.75"}, {}, {{"10", ".75"}}, {}},
    };
    for (const Case& c : cases) {
        ExportRequest request;
        request.where = c.where;
        request.order = c.order;
        auto out = Export(*inst, request);
        ASSERT_TRUE(out) << out.message();
        // Comparing the lists in order checks the sorting as well as the selection.
        const std::vector<int> want = ReportSelection(*inst, ScreenChoices(c.include, c.sort));
        EXPECT_EQ(ExportedRecords(out->csv), want) << (c.where.empty() ? "" : c.where.front());
        EXPECT_EQ(out->rows, static_cast<long>(want.size()));
    }
}

TEST_F(CustomerSelection, BadConditionsAreRefusedWithTheReason) {
    // Length is refused ahead of kind: 100 and 2.5 have three characters and are too long, while
    // .5 fits in two and fails as a whole number. The condition is split at the equals sign, so
    // the field named for "Ytd Sales >=abc" is "Ytd Sales >".
    struct Case {
        std::vector<std::string> where, order;
        const char* says;
    } cases[] = {
        {{"Colour=red"}, {}, "not an include field"},
        {{"City"}, {}, "FIELD=VALUE"},
        {{"Branch=0"}, {}, "1 to 99"},
        {{"Branch=100"}, {}, "longer than the 2 characters"},
        {{"Release=X"}, {}, "D or P"},
        {{"City=A", "City=B", "City=C", "City=D"}, {}, "at most 3"},
        {{}, {"Shoe Size"}, "not a sort field"},
        {{"City=BACK\\SLASH"}, {}, "backslash"},
        // A value that does not read as its field's kind, never read as 0.
        {{"Ytd Sales >=abc"}, {}, "Ytd Sales >: \"abc\" is not an amount"},
        {{"Ytd Sales <=1.005"}, {}, "Ytd Sales <: \"1.005\" is not an amount"},
        {{"Ytd Sales >=1.2.3"}, {}, "\"1.2.3\" is not an amount"},
        {{"Ytd Sales >=-"}, {}, "\"-\" is not an amount"},
        {{"Ytd Sales >=5 "}, {}, "\"5 \" is not an amount"},
        {{"Tax Code=1x"}, {}, "Tax Code: \"1x\" is not a whole number"},
        {{"Terms Code=-"}, {}, "Terms Code: \"-\" is not a whole number"},
        {{"Credit Limit=2.5"}, {}, "longer than the 2 characters"},
        {{"Credit Limit=.5"}, {}, "Credit Limit: \".5\" is not a whole number"},
        {{"Branch="}, {}, "Branch: \"\" is not a whole number"},
    };
    for (const Case& c : cases) {
        ExportRequest request;
        request.where = c.where;
        request.order = c.order;
        auto out = Export(*inst, request);
        ASSERT_FALSE(out);
        EXPECT_NE(out.message().find(c.says), std::string::npos) << out.message();
    }
}

}  // namespace
}  // namespace kw::kwexport
