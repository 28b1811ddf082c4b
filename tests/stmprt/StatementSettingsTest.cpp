/*
 * Checks how statement settings pass between file text and memory, and how a pitch code selects a
 * printer string. Sample and Pitches supply the shared input, so the load test can write encoded
 * settings to a temporary folder and expect the same values back with the pitch filled in. Each
 * test builds its own data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/StatementSettings.h"
#include "stmprt/StatementPitch.h"
#include "tests/data/ArFixture.h"

namespace kw::stmprt {
namespace {

using data::testing::ArFixture;

// Items count from 1, so slot 0 holds nothing that reaches the file. The values cover a negative
// number, 32767, a comma inside a text, leading blanks and an empty last text.
data::StatementSettings Sample() {
    data::StatementSettings s;
    s.StmtNumbers = {0, 1, 0, -3, 32767, 5};
    for (int i = 1; i <= data::kStmtTextCount; ++i) s.StmtTexts[i] = "Text " + std::to_string(i);
    s.StmtTexts[2] = "3";
    s.StmtTexts[4] = "30";
    s.StmtTexts[5] = "PAST DUE - Please remit, today";
    s.StmtTexts[7] = "  Leading blanks kept";
    s.StmtTexts[10] = "18";
    s.StmtTexts[20] = "";
    return s;
}

print::PrinterStrings Pitches() {
    print::PrinterStrings p;
    p.PrnPitchCompressed = "<COMP>";
    p.PrnPitchNormal = "<NORM>";
    p.PrnPitchElite = "<ELITE>";
    return p;
}

TEST(StatementSettings, FileRoundTrips) {
    auto text = data::EncodeStatementSettings(Sample());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, text->find('\n') + 1), "1,0,-3,32767,5\r\n");
    EXPECT_EQ(data::DecodeStatementSettings(*text), Sample());
}

TEST(StatementSettings, ReadsTheItemsOfAnyTextLayout) {
    // Five numbers then twenty texts, however the lines split them; an
    // unquoted item keeps its trailing blanks; missing items read as 0 or "".
    const data::StatementSettings s = data::DecodeStatementSettings(
        "0, 2 ,0,0,0,\"a\",1\r\n\"b\",7 ,\"M1, with comma\"\n\x1A\"junk\"");
    // The item " 2 " reads as 2 despite its blanks and lands in slot 2, since slot 0 takes no
    // item.
    EXPECT_EQ(s.StmtNumbers, (std::array<long, 6>{0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(s.StmtTexts[1], "a");
    EXPECT_EQ(s.StmtTexts[2], "1");
    EXPECT_EQ(s.StmtTexts[3], "b");
    EXPECT_EQ(s.StmtTexts[4], "7 ");
    EXPECT_EQ(s.StmtTexts[5], "M1, with comma");
    EXPECT_EQ(s.StmtTexts[6], "");  // the text ends at the end-of-file mark
    EXPECT_FALSE(s.PrePrintedForms());
    EXPECT_TRUE(data::DecodeStatementSettings("").PrePrintedForms());
}

TEST(StatementSettings, TextWithAQuoteIsRefused) {
    data::StatementSettings s = Sample();
    s.StmtTexts[8] = "say \"hi\"";
    EXPECT_FALSE(data::EncodeStatementSettings(s));
}

TEST(StatementSettings, PitchString) {
    struct Case {
        std::string code, pitch;
    };
    // The whole code has to match: "1 " and "13" start with 1 yet give the elite string, just as
    // an empty code does.
    const std::vector<Case> cases = {{"1", "<COMP>"}, {"3", "<NORM>"},   {"2", "<ELITE>"},
                                     {"", "<ELITE>"}, {"1 ", "<ELITE>"}, {"13", "<ELITE>"}};
    for (const auto& c : cases) EXPECT_EQ(PitchFor(c.code, Pitches()), c.pitch) << c.code;
}

TEST(StatementSettings, LoadReadsTheFileOfEntry19AndReleasesIt) {
    ArFixture f;
    f.dir.Write("KWS1.DAT", *data::EncodeStatementSettings(Sample()));
    const data::StatementSettings s =
        LoadStmtSettings(f.fx.s, *f.files, f.table, *f.net, Pitches());
    data::StatementSettings expected = Sample();
    // Sample sets no pitch; the load derives it from the text "3", which PitchFor turns into
    // <NORM>.
    expected.PrintPitch = "<NORM>";
    EXPECT_EQ(s, expected);
    EXPECT_FALSE(f.files->IsOpen(data::kSettingsFileNo));
}

TEST(StatementSettings, MissingFileIsReportedAndGivesEmptySettings) {
    ArFixture f;
    // The key is queued before the load, which uses it up while reporting the error; the check for
    // an empty event list confirms that.
    f.fx.keys.Esc();
    const data::StatementSettings s =
        LoadStmtSettings(f.fx.s, *f.files, f.table, *f.net, Pitches());
    EXPECT_NE(f.MessageLineShown().find("File Error: F:KWS1.DAT"), std::string::npos);
    EXPECT_TRUE(f.fx.keys.events.empty());
    EXPECT_EQ(s.StmtTexts, data::StatementSettings{}.StmtTexts);
    EXPECT_TRUE(s.PrePrintedForms());
    EXPECT_EQ(s.PrintPitch, "<ELITE>");
}

}  // namespace
}  // namespace kw::stmprt
