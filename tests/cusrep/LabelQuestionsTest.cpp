// The label questions of report format 1: the label menu, the LABEL FORMAT
// form and the answers they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cusrep/CusrepFixture.h"
#include "cusrep/LabelQuestions.h"

namespace kw::cusrep {
namespace {

// Plays a key script through the label questions and keeps what they leave: the return value in
// answered, the choices as the result of Ask, and the screens at each <SNAP> in the order taken.
class LabelQuestionsTest : public testing::CusrepFixture {
  protected:
    ReportChoices Ask(const std::string& script) {
        ReportChoices after;
        // The choices are copied inside the callback, the only place where the session is at hand.
        Run(script, [&](CusrepSession& session) {
            session.choices.ReportFormat = 1;
            answered = LabelQuestions(session);
            after = session.choices;
        });
        return after;
    }
    // Belongs to the latest Ask, which overwrites it each time.
    bool answered = false;
};

TEST_F(LabelQuestionsTest, LabelMenuAndForm) {
    // The first snapshot is the menu before any key. The 1 opens the form without Enter, so the
    // second shows the form with its starting answers.
    Ask("<SNAP> 1 <SNAP> <TAB>");
    const auto& menu = SnapAt(0);
    EXPECT_EQ(menu.At(14, 16, "Label Selections            "), "Label Selections            ");
    EXPECT_EQ(menu.At(16, 16, "1   Mailing Labels          "), "1   Mailing Labels          ");
    EXPECT_EQ(menu.At(17, 16, "2   Rolodex Cards           "), "2   Rolodex Cards           ");
    EXPECT_EQ(menu.At(18, 16, "3   V.I.P. Customer Cards   "), "3   V.I.P. Customer Cards   ");
    // Frame corners are compared by character code, as they lie outside plain ASCII.
    EXPECT_EQ(menu.Char(19, 15), 192);
    EXPECT_EQ(menu.At(25, 1, "Select Option"), "Select Option");
    EXPECT_NE(menu.Row(22).find("<Esc>"), std::string::npos);

    // Style 2: double vertical and single horizontal lines; frame 0, title 1,
    // bar 2, items 1. Labels right-justified to the heading's 43 characters.
    const auto& form = SnapAt(1);
    EXPECT_EQ(form.At(15, 23, "LABEL FORMAT "), "LABEL FORMAT ");
    EXPECT_TRUE(form.AttrsAre(15, 23, 12, 1));
    // The text starts at column 23, just inside the frame at 22. 43 characters of heading and one
    // blank put each answer at column 67, where the attributes are checked.
    EXPECT_EQ(form.At(17, 23, "        Print Bar Coded Phone Number? (Y,N) N"),
              "        Print Bar Coded Phone Number? (Y,N) N");
    EXPECT_EQ(form.At(18, 23, "                      The Label Left Margin 0"),
              "                      The Label Left Margin 0");
    EXPECT_EQ(form.At(19, 23, "          Total 1/6 inch lines on each Form 10"),
              "          Total 1/6 inch lines on each Form 10");
    // The bar stands on the first question when the form opens; the second has the plain item
    // attribute.
    EXPECT_EQ(form.Attr(17, 67), 2);
    EXPECT_EQ(form.Attr(18, 67), 1);
    EXPECT_EQ(form.Char(14, 22), 214);
    EXPECT_EQ(form.Char(20, 22), 211);
    EXPECT_EQ(form.Char(20, 70), 189);
    EXPECT_EQ(form.At(25, 1, "Enter Label Formats, then press <Tab>"),
              "Enter Label Formats, then press <Tab>");
}

TEST_F(LabelQuestionsTest, Answers) {
    struct Case {
        std::string keys;
        int kind;
        std::string barcode;
        int margin, lines;
    };
    // The first key picks the menu line and the rest fill the form from the top: "2 Y 2 12" is
    // card 2, bar code Y, margin 2, 12 lines. The single-digit line count 6 is followed by Enter,
    // while the two digits of 12 are not. In the Esc case the second pick replaces the first.
    const std::vector<Case> cases = {
        {"1 <TAB>", 1, "N", 0, 10},         {"2 <TAB>", 2, "N", 0, 10},
        {"3 <TAB>", 3, "Y", 0, 10},  // V.I.P. cards start with the bar code asked for
        {"2 Y 2 12 <TAB>", 2, "Y", 2, 12},  {"3 N 9 6 <ENTER> <TAB>", 3, "N", 9, 6},
        {"1 <ESC> 2 <TAB>", 2, "N", 0, 10},  // Esc on the form: the menu again
    };
    for (const auto& c : cases) {
        snaps.clear();
        ReportChoices a = Ask(c.keys);
        EXPECT_TRUE(answered) << c.keys;
        EXPECT_EQ(a.LabelKind, c.kind) << c.keys;
        EXPECT_EQ(a.BarcodePhone, c.barcode) << c.keys;
        EXPECT_EQ(a.LabelMargin, c.margin) << c.keys;
        EXPECT_EQ(a.LabelLines, c.lines) << c.keys;
    }
}

TEST_F(LabelQuestionsTest, VipCardsOfferTheBarCode) {
    Ask("3 <SNAP> <TAB>");
    // Taken before the form gets any key, so the Y is the form's own starting answer and not a
    // typed one.
    EXPECT_EQ(SnapAt(0).Text(17, 67, 1), "Y");
}

TEST_F(LabelQuestionsTest, EscOnTheFormShowsTheMenuAgainAndEscOnTheMenuLeaves) {
    ReportChoices a = Ask("2 <ESC> <SNAP> <ESC>");
    const auto& menu = SnapAt(0);
    EXPECT_EQ(menu.At(14, 16, "Label Selections"), "Label Selections");
    // Row 15 held the form's title, so its absence shows that the form was removed and not just
    // left behind the menu.
    EXPECT_EQ(menu.Row(15).find("LABEL FORMAT"), std::string::npos);
    EXPECT_FALSE(answered);
    EXPECT_EQ(a.LabelKind, 0);
}

}  // namespace
}  // namespace kw::cusrep
