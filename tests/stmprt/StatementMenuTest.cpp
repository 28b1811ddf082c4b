// The statement menu and the run settings form, driven by key scripts: the
// screens as they stand while a key is awaited (snapshots), the choice handed
// to the run, the forms test printed, the settings box, the proposed next
// billing date, the date check, the flags and Esc stepping back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/Video.h"
#include "stmprt/StatementFixture.h"
#include "stmprt/StatementMenu.h"

namespace kw::stmprt {
namespace {

// One recorded page.
struct Page {
    platform::ScreenImage image;

    std::uint8_t Char(int row, int col) const {
        return image
            .cells[static_cast<std::size_t>(((row - 1) * platform::kScreenCols + col - 1) * 2)];
    }
    int Attr(int row, int col) const {
        const std::uint8_t byte = image.cells[static_cast<std::size_t>(
            ((row - 1) * platform::kScreenCols + col - 1) * 2 + 1)];
        for (int code = 0; code <= 9; ++code) {
            if (screen::AttributeByte(code) == byte) return code;
        }
        return -1;
    }
    std::string Text(int row, int col, int count) const {
        std::string text;
        for (int c = col; c < col + count; ++c) text += static_cast<char>(Char(row, c));
        return text;
    }
    std::string At(int row, int col, const std::string& like) const {
        return Text(row, col, static_cast<int>(like.size()));
    }
    bool AttrsAre(int row, int col, int count, int attr) const {
        for (int c = col; c < col + count; ++c) {
            if (Attr(row, c) != attr) return false;
        }
        return true;
    }
};

// What the run was handed: the choice and, when the run asked the form, its
// answer and the run settings.
struct RunCall {
    int choice = 0;
    bool accepted = false;
    RunSettings run;
};

class StatementMenuTest : public testing::StatementFixture {
  protected:
    StatementMenuTest() {
        stored.StmtNumbers[2] = 1;
        stored.StmtTexts[2] = "2";
        stored.StmtTexts[4] = "30";
        stored.StmtTexts[5] = "YOUR ACCOUNT IS PAST DUE";
        stored.StmtTexts[6] = "Finance charges this period:";
        stored.StmtTexts[7] = "General message one";
        stored.StmtTexts[8] = "General message two";
        stored.StmtTexts[9] = "General message three";
        WriteSettings(stored);
        ctx->screen.companyName = ctx->shared.BusinessName();  // as the start-up leaves it
    }

    // Runs the main loop; each run it starts is recorded and, with askForm,
    // asks the settings form as the run does.
    void RunMenu(bool askForm = false) {
        RunStatementMenu(*session, [this, askForm](StatementSession& s) {
            RunCall call;
            call.choice = s.runState.RunChoice;
            if (askForm) {
                call.accepted = RunSettingsForm(s, SettingsFormTitle(s));
                call.run = s.run;
            }
            calls.push_back(call);
        });
    }
    // The settings form on its own, under the title of an everyone run.
    bool RunForm() {
        session->run = RunSettings{};
        return RunSettingsForm(*session, "PRINT EVERYONE");
    }

    std::vector<Page> Snaps() const {
        auto& display = dynamic_cast<screen::testing::RecordingDisplay&>(ctx->Display());
        std::vector<Page> pages;
        for (const auto& image : display.snapshots) pages.push_back({image});
        return pages;
    }
    Page Snap(std::size_t n) const {
        const auto pages = Snaps();
        EXPECT_LT(n, pages.size()) << "no snapshot " << n;
        return n < pages.size() ? pages[n] : Page{};
    }
    Page Now() const { return {ctx->screen.video.Image()}; }

    data::StatementSettings stored;
    std::vector<RunCall> calls;
};

constexpr std::uint8_t kDoubleTopLeft = 201, kDoubleBottomLeft = 200, kDoubleBottomRight = 188,
                       kDoubleHorizontal = 205, kSingleTopLeft = 218, kSingleTopRight = 191;

TEST_F(StatementMenuTest, MainMenuScreen) {
    keys->Snap().Esc();
    RunMenu();
    const Page menu = Snap(0);
    EXPECT_EQ(menu.Text(1, 2, 10), "Statements");
    EXPECT_EQ(menu.Text(1, 72, 8), "01/31/95");
    EXPECT_TRUE(menu.AttrsAre(1, 1, 80, 2));
    // Layout 1, style 0: the title box of rows 6 to 8, the items from row 9.
    EXPECT_EQ(menu.Char(6, 1), kDoubleTopLeft);
    EXPECT_EQ(menu.Char(6, 2), kDoubleHorizontal);
    EXPECT_EQ(menu.Text(7, 2, 32), "Print Statements                ");
    EXPECT_EQ(menu.Text(9, 2, 32), "1  Print Everyone               ");
    EXPECT_EQ(menu.Text(10, 2, 32), "2  Print 1 Customer             ");
    EXPECT_EQ(menu.Text(11, 2, 32), "3  Print for Billing Cycle Code ");
    EXPECT_EQ(menu.Text(12, 2, 32), "4  Forms printer test           ");
    EXPECT_EQ(menu.Char(13, 1), kDoubleBottomLeft);
    EXPECT_EQ(menu.Char(13, 34), kDoubleBottomRight);
    EXPECT_TRUE(menu.AttrsAre(9, 2, 32, 2));  // the bar on item 1
    EXPECT_TRUE(menu.AttrsAre(10, 2, 32, 1));
    EXPECT_NE(menu.Text(22, 1, 80).find("<Esc>"), std::string::npos);
    EXPECT_EQ(menu.Text(25, 1, 13), "Select Option");
    for (int row : {2, 3, 4, 5, 14, 15, 20, 21, 23, 24})
        EXPECT_EQ(menu.Text(row, 1, 80), std::string(80, ' ')) << row;
}

TEST_F(StatementMenuTest, EscOnTheMainMenuStandsByWithoutARun) {
    session->departmentNames = {};
    keys->Esc();
    RunMenu();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Now().Text(22, 31, 18), "Please Stand By...");
    EXPECT_TRUE(Now().AttrsAre(22, 1, 80, 2));
    EXPECT_EQ(Printed(), "");
    // The department names are loaded once, at the start of the program's part.
    EXPECT_EQ(session->departmentNames[1], "DRY CLEAN");
    EXPECT_EQ(session->departmentNames[2], " LAUNDRY");
    EXPECT_EQ(session->departmentNames[3], "ALTERATIONS");
    EXPECT_EQ(session->departmentNames[4], "");
}

TEST_F(StatementMenuTest, ChoicesReachTheRunAndTheMenuComesBack) {
    const struct {
        const char* name;
        std::vector<const char*> codes;  // key code texts, ending on the menu
        std::vector<int> choices;
    } cases[] = {
        {"by number", {"49", "50", "51", "27"}, {1, 2, 3}},
        {"arrows and Enter", {"080", "080", "13", "27"}, {3}},
        {"the bar stops at the last item",
         {"080", "080", "080", "080", "080", "072", "13", "27"},
         {3}},
        {"and at the first", {"072", "13", "27"}, {1}},
        {"Enter on the first item", {"13", "13", "27"}, {1, 1}},
        {"letters pick nothing", {"65", "57", "27"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StatementInstallation one;
        one.WriteSettings(stored);
        for (const char* code : c.codes)
            one.keys->events.push_back({platform::KeyEvent::Kind::Key, code});
        std::vector<int> choices;
        RunStatementMenu(*one.session, [&choices](StatementSession& s) {
            choices.push_back(s.runState.RunChoice);
        });
        EXPECT_EQ(choices, c.choices);
        EXPECT_TRUE(one.keys->events.empty());
    }
}

TEST_F(StatementMenuTest, FormsTestChoicePrintsThePageAndComesBack) {
    // 4 on the menu, "-" at the ready prompt, then the menu again.
    keys->Type("4").Snap().Type("-").Snap().Esc();
    RunMenu();
    EXPECT_TRUE(calls.empty());
    const Page prompt = Snap(0);
    EXPECT_NE(prompt.Text(22, 1, 80).find(" <Esc>=Cancel "), std::string::npos);
    EXPECT_EQ(prompt.Text(25, 1, 41), "Ready Printer With Statements...Press <->");
    const auto lines = PrintedLines();
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0], "\x1b:");  // StmtTexts(2) "2": 12 per inch on printer type 8
    EXPECT_EQ(lines[3], std::string(65, ' ') + "999");
    EXPECT_EQ(lines[23], "\f");
    const Page back = Snap(1);
    EXPECT_EQ(back.Text(9, 2, 32), "1  Print Everyone               ");
    EXPECT_TRUE(back.AttrsAre(9, 2, 32, 2));  // the bar back on item 1
}

TEST_F(StatementMenuTest, EscAtTheFormsTestPromptPrintsNothing) {
    keys->Type("4").Esc().Snap().Esc();
    RunMenu();
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(Snap(0).Text(7, 2, 16), "Print Statements");
}

TEST_F(StatementMenuTest, SettingsBoxAndFormScreen) {
    keys->Snap().Esc();
    EXPECT_FALSE(RunForm());
    const Page form = Snap(0);
    // The stored settings: the box of rows 15 to 21 (its top border under the
    // form's bottom border), labels in attribute 0, texts bright at column 13.
    const struct {
        int row;
        const char* label;
        const char* text;
    } box[] = {
        {16, "Message 1:", "General message one"},
        {17, "Message 2:", "General message two"},
        {18, "Message 3:", "General message three"},
        {19, " Past Due:", "YOUR ACCOUNT IS PAST DUE"},
        {20, " PTD F.C.:", "Finance charges this period:"},
    };
    for (const auto& line : box) {
        SCOPED_TRACE(line.label);
        EXPECT_EQ(form.At(line.row, 2, line.label), line.label);
        EXPECT_TRUE(form.AttrsAre(line.row, 2, 10, 0));
        EXPECT_EQ(form.At(line.row, 13, line.text), line.text);
        EXPECT_TRUE(
            form.AttrsAre(line.row, 13, static_cast<int>(std::string(line.text).size()), 1));
    }
    // The form: layout 3, style 5 (single lines), the title over the labels,
    // the labels right-justified before column 71, the starting values.
    EXPECT_EQ(form.Char(6, 19), kSingleTopLeft);
    EXPECT_EQ(form.Char(6, 79), kSingleTopRight);
    EXPECT_EQ(form.Text(7, 20, 50), std::string("PRINT EVERYONE") + std::string(36, ' '));
    const struct {
        int row;
        const char* label;
        const char* value;
    } rows[] = {
        {9, "Statement Date:", "01/31/95"},
        {10, "Next Bill/Finance Charge Date:", "03/02/95"},  // 30 days on
        {11, "PRINT ONLY customers with a Credit Balance? (Y,N):", "N"},
        {12, "PRINT the Past Due Notice? (Y,N):", "Y"},
        {13, "PRINT the PTD Finance Charge Notice? (Y,N):", "N"},
        {14, "PAUSE before each statement to Print/Skip? (Y,N):", "N"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string label = r.label;
        EXPECT_EQ(form.Text(r.row, 20, 51), std::string(50 - label.size(), ' ') + label + " ");
        EXPECT_EQ(form.At(r.row, 71, r.value), r.value);
    }
    EXPECT_TRUE(form.AttrsAre(9, 71, 8, 1));  // style 5: the bar bright on row 1
    EXPECT_TRUE(form.AttrsAre(10, 71, 8, 2));
    EXPECT_NE(form.Text(22, 1, 80).find("<Esc>"), std::string::npos);
    const std::string message = "Edit Statement Settings, then press <Tab>";
    EXPECT_EQ(form.At(25, 1, message), message);
    EXPECT_EQ(session->settings.StmtTexts[7], "General message one");
    EXPECT_EQ(session->settings.PrintPitch, "\x1b:");
}

TEST_F(StatementMenuTest, ProposedNextBillingDate) {
    const struct {
        const char* today;
        const char* days;
        const char* proposed;
    } cases[] = {
        {"12/15/87", "30", "01/14/88"},   {"12/15/87", "0", "12/15/87"},
        {"12/15/87", "", "12/15/87"},     {"12/15/87", "-5", "12/15/87"},
        {"02/20/96", "10", "03/01/96"},   {"12/31/99", "1", "01/01/00"},
        {"01/31/95", " 28 ", "02/28/95"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " + " + c.days);
        ctx->shared.TodayDate = c.today;
        session->settings.StmtTexts[4] = c.days;
        EXPECT_EQ(ProposedNextBillDate(*session), c.proposed);
    }
}

TEST_F(StatementMenuTest, FormTitles) {
    session->data.customerState.Customer.Code = "7145550101";
    session->runState.CycleCode = " 1";
    const struct {
        int choice;
        const char* title;
    } cases[] = {
        {1, "PRINT EVERYONE"},
        {2, "PRINT CUSTOMER 7145550101"},
        {3, "PRINT FOR BILLING CYCLE CODE =  1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        session->runState.RunChoice = c.choice;
        EXPECT_EQ(SettingsFormTitle(*session), c.title);
        keys->Snap().Esc();
        EXPECT_FALSE(RunSettingsForm(*session, SettingsFormTitle(*session)));
        const std::string title = c.title;
        EXPECT_EQ(Snaps().back().Text(7, 20, 51), title + std::string(51 - title.size(), ' '));
    }
}

TEST_F(StatementMenuTest, FormAnswersSetTheRunSettings) {
    // Keys after the form opens on row 1; Tab accepts.
    const struct {
        const char* name;
        const char* typed;  // "v" is the Down arrow
        bool creditOnly, pastDue, ptdFc, pause;
        const char* statementDate;
        const char* nextBill;
    } cases[] = {
        {"as proposed", "", false, true, false, false, "01/31/95", "03/02/95"},
        {"every flag yes", "vvYYYY", true, false, true, true, "01/31/95", "03/02/95"},
        {"credit only turns the past-due notice off", "vvYvv", true, false, false, false,
         "01/31/95", "03/02/95"},
        {"lower case counts as Y", "vvvnyy", false, false, true, true, "01/31/95", "03/02/95"},
        {"both dates typed", "020195021595", false, true, false, false, "02/01/95", "02/15/95"},
        {"a next billing date equal to the statement date", "v013195", false, true, false, false,
         "01/31/95", "01/31/95"},
        {"the dates of the next century follow", "123199010500", false, true, false, false,
         "12/31/99", "01/05/00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char ch : std::string(c.typed)) {
            if (ch == 'v')
                keys->Codes({"080"});
            else
                keys->Type(std::string(1, ch));
        }
        keys->Codes({"9"});
        ASSERT_TRUE(RunForm());
        const RunSettings& run = session->run;
        EXPECT_EQ(run.StatementDate, c.statementDate);
        EXPECT_EQ(run.NextBillDate, c.nextBill);
        EXPECT_EQ(run.CreditOnly, c.creditOnly);
        EXPECT_EQ(run.PastDueNotice, c.pastDue);
        EXPECT_EQ(run.PtdFcNotice, c.ptdFc);
        EXPECT_EQ(run.PauseEach, c.pause);
        EXPECT_TRUE(keys->events.empty());
    }
}

TEST_F(StatementMenuTest, EarlierNextBillingDateIsRefusedAndTheFormComesBack) {
    // The next billing date one day before the statement date, the flags
    // answered, Tab: refused; Esc on the message; the form again with its
    // values and the bar on row 2; the date mended; Tab.
    keys->Codes({"080"}).Type("013095").Type("Y").Codes({"9"}).Snap().Esc().Snap();
    keys->Type("020195").Codes({"9"});
    ASSERT_TRUE(RunForm());
    const Page refused = Snap(0);
    const std::string bar = "Next Bill Date Invalid = 01/30/95";
    EXPECT_EQ(refused.At(22, 40 - static_cast<int>(bar.size()) / 2, bar), bar);
    EXPECT_EQ(refused.At(25, 1, "Press"), "Press");
    const Page again = Snap(1);
    EXPECT_EQ(again.Text(10, 71, 8), "01/30/95");
    EXPECT_TRUE(again.AttrsAre(10, 71, 8, 1));  // the bar on the next billing date
    EXPECT_TRUE(again.AttrsAre(9, 71, 8, 2));
    EXPECT_EQ(again.Text(11, 71, 1), "Y");  // the answer typed is kept
    EXPECT_EQ(again.At(25, 1, "Edit Statement Settings"), "Edit Statement Settings");
    EXPECT_EQ(session->run.NextBillDate, "02/01/95");
    EXPECT_TRUE(session->run.CreditOnly);
    EXPECT_FALSE(session->run.PastDueNotice);
}

// A typed date that is not a calendar date is refused on its row, as an
// earlier next billing date is: the message with the date, Esc, the form
// again on that row. 29 February stands in a year divisible by 4 (00 is
// 2000); the all-zero date is no calendar date but keeps its meaning.
TEST_F(StatementMenuTest, DatesThatDoNotExistAreRefusedOnTheirRow) {
    const struct {
        int row;
        const char* typed;
        const char* refused;  // "" when accepted
        const char* statementDate;
        const char* nextBill;
    } cases[] = {
        {1, "023095", "Statement Date Invalid = 02/30/95", "01/31/95", "03/02/95"},
        {1, "023026", "Statement Date Invalid = 02/30/26", "01/31/95", "03/02/95"},
        {1, "022999", "Statement Date Invalid = 02/29/99", "01/31/95", "03/02/95"},
        {1, "130100", "Statement Date Invalid = 13/01/00", "01/31/95", "03/02/95"},
        {1, "001095", "Statement Date Invalid = 00/10/95", "01/31/95", "03/02/95"},
        {2, "023095", "Next Bill Date Invalid = 02/30/95", "01/31/95", "03/02/95"},
        {2, "130100", "Next Bill Date Invalid = 13/01/00", "01/31/95", "03/02/95"},
        {2, "022999", "Next Bill Date Invalid = 02/29/99", "01/31/95", "03/02/95"},
        {2, "022900", "", "01/31/95", "02/29/00"},
        {2, "000000", "", "01/31/95", "00/00/00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on row " + std::to_string(c.row));
        const std::size_t first = Snaps().size();
        if (c.row == 2) keys->Codes({"080"});
        keys->Type(c.typed).Codes({"9"});
        if (*c.refused != '\0') {
            keys->Snap().Esc().Snap();
            keys->Type(c.row == 1 ? "013195" : "030295").Codes({"9"});
        }
        ASSERT_TRUE(RunForm());
        EXPECT_EQ(session->run.StatementDate, c.statementDate);
        EXPECT_EQ(session->run.NextBillDate, c.nextBill);
        EXPECT_TRUE(keys->events.empty());
        if (*c.refused == '\0') continue;
        const std::string bar = c.refused;
        EXPECT_EQ(Snap(first).At(22, 40 - static_cast<int>(bar.size()) / 2, bar), bar);
        const Page again = Snap(first + 1);
        EXPECT_TRUE(again.AttrsAre(8 + c.row, 71, 8, 1)) << "the bar on the refused date";
        EXPECT_EQ(again.Text(8 + c.row, 71, 8), bar.substr(bar.size() - 8));
    }
}

TEST_F(StatementMenuTest, EscInTheFormCancelsAndKeepsTheRunSettings) {
    session->run.StatementDate = "kept";
    keys->Codes({"080", "080"}).Type("Y").Esc();
    EXPECT_FALSE(RunSettingsForm(*session, "PRINT EVERYONE"));
    EXPECT_EQ(session->run.StatementDate, "kept");
    EXPECT_FALSE(session->run.CreditOnly);
    EXPECT_EQ(ctx->screen.window.CurRow, 0);
}

TEST_F(StatementMenuTest, TheRunAsksTheFormFromTheMenu) {
    // Choice 3's run asks the form: Esc cancels it and the menu is back;
    // choice 1 then accepts it with Tab.
    session->runState.CycleCode = " 4";
    keys->Type("3").Snap().Esc().Type("1").Codes({"9"}).Esc();
    RunMenu(true);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].choice, 3);
    EXPECT_FALSE(calls[0].accepted);
    const Page form = Snap(0);
    EXPECT_EQ(form.Text(7, 20, 33), "PRINT FOR BILLING CYCLE CODE =  4");
    // The settings box in the box set the main menu left (double lines).
    EXPECT_EQ(form.Char(21, 1), kDoubleBottomLeft);
    EXPECT_EQ(form.Char(21, 80), kDoubleBottomRight);
    EXPECT_EQ(calls[1].choice, 1);
    EXPECT_TRUE(calls[1].accepted);
    EXPECT_EQ(calls[1].run.StatementDate, "01/31/95");
    EXPECT_EQ(calls[1].run.NextBillDate, "03/02/95");
    EXPECT_TRUE(calls[1].run.PastDueNotice);
    EXPECT_EQ(Now().Text(22, 31, 18), "Please Stand By...");
}

// The settings are read again at every run: a change to the file between
// runs shows in the box of the next run.
TEST_F(StatementMenuTest, SettingsAreReadAgainAtEveryRun) {
    keys->Esc();
    EXPECT_FALSE(RunForm());
    stored.StmtTexts[7] = "Changed between runs";
    stored.StmtTexts[4] = "0";
    WriteSettings(stored);
    keys->Snap().Esc();
    EXPECT_FALSE(RunForm());
    EXPECT_EQ(Snap(0).At(16, 13, "Changed between runs"), "Changed between runs");
    EXPECT_EQ(Snap(0).Text(10, 71, 8), "01/31/95");
}

}  // namespace
}  // namespace kw::stmprt
