// The forms alignment test: the page of masks, line by line as written out by
// hand, whatever the stored layout; the pitch string on a line of its own;
// Esc at the ready prompt prints nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stmprt/FormsTest.h"
#include "stmprt/StatementFixture.h"

namespace kw::stmprt {
namespace {

using Lines = std::vector<std::string>;

std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The masks after the pitch line.
Lines Masks() {
    return {"",
            "",
            B(4) + B(61) + "999",
            "",
            B(4) + B(59) + "MM/DD/YY",
            B(4) + B(50) + "TERMS XXXXXXXXXXX",
            "",
            "",
            "",
            B(4) + B(59) + "MM/DD/YY",
            "",
            "    CUSTOMER NAME XXXXXXXXXXXXXXXX",
            "    ADDRESS1 XXXXXXXXXXXXXXXXX               ACCOUNT NUMBER   $999,999.99 ",
            "    ADDRESS2 XXXXXXXXXXXXXXXXX",
            "    CITY           ,ST, ZIP  CODE",
            "",
            "",
            "",
            "",
            "",
            "",
            "  999,999.99    999,999.99   999,999.99     999,999.99      $999,999.99",
            "\f"};
}

class FormsTestTest : public testing::StatementFixture {};

TEST_F(FormsTestTest, SameMasksWhateverTheLayout) {
    const struct {
        long layout;
        std::string pitchCode;
        std::string pitch;  // printer type 8
    } cases[] = {
        {0, "1", "\x0f"},   // pre-printed forms, compressed
        {1, "2", "\x1b:"},  // plain paper, 12 per inch
        {5, "3", "\x12"},   // plain paper, normal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.layout));
        testing::StatementInstallation one;
        data::StatementSettings stored;
        stored.StmtNumbers[2] = c.layout;
        stored.StmtTexts[2] = c.pitchCode;
        one.WriteSettings(stored);
        one.keys->Codes({"45"});  // <->
        FormsTest(*one.session);
        Lines expected = {c.pitch};
        for (const std::string& line : Masks()) expected.push_back(line);
        EXPECT_EQ(one.PrintedLines(), expected);
        EXPECT_EQ(one.session->settings.StmtNumbers[2], c.layout);
        EXPECT_NE(one.KeyBar().find(" <Esc>=Cancel "), std::string::npos);
        EXPECT_EQ(one.ScreenRow(25).substr(0, 41), "Ready Printer With Statements...Press <->");
    }
}

// The page number mask falls on line 4, the terms mask on line 7.
TEST_F(FormsTestTest, MaskPlaces) {
    WriteSettings(data::StatementSettings{});
    keys->Codes({"45"});
    FormsTest(*session);
    const Lines lines = PrintedLines();
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[3].find("999"), 65u);
    EXPECT_EQ(lines[6].find("TERMS"), 54u);
    EXPECT_EQ(lines[23], "\f");
}

TEST_F(FormsTestTest, EscPrintsNothing) {
    WriteSettings(data::StatementSettings{});
    keys->Codes({"27"});
    FormsTest(*session);
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(keys->events.size(), 0u);
}

}  // namespace
}  // namespace kw::stmprt
