// kwprint on the printouts of the customer report program's own print code
// (the report pages and the labels and cards with their bar codes) and of the
// statement program's (a plain-paper and a pre-printed statement).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "PageChecks.h"
#include "ProgramStreams.h"
#include "stmprt/StatementFixture.h"
#include "support/LineText.h"
#include "render/PageRenderer.h"
#include "render/PrinterStream.h"
#include "render/PrinterVocabulary.h"

namespace kw::render {
namespace {

using ::kw::test::At;

double ElitePitch(int printerType) {
    const PrinterVocabulary vocabulary(printerType);
    auto elite = vocabulary.Match(vocabulary.Bytes(print::PrinterString::PitchElite));
    return elite ? elite->meaning->pitch.value_or(kPitchNormal) : kPitchNormal;
}

std::string Zbar(const std::string& path) {
    std::string output;
    FILE* pipe = popen(("zbarimg --quiet '" + path + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

bool HaveZbar() { return std::system("command -v zbarimg >/dev/null 2>&1") == 0; }

// An address-detail-A/R report of a cash and an account customer: a report
// page and the summary page on 66-line forms, in the type's compressed print,
// every character inside the width of its paper and every byte understood,
// on every printer type (letter paper where compressed print is compressed,
// the wide carriage's paper where it is 12 pitch or the printer is plain).
TEST(ProgramStreamsTest, CustomerReportPages) {
    const struct {
        int type;
        double pitch;
    } cases[] = {{7, kPitchCompressed}, {8, kPitchCompressed}, {9, kPitchCompressed},
                 {2, kPitchCompressed}, {1, kPitchCompressed}, {11, kPitchCompressed},
                 {4, kPitchCompressed}, {6, kPitchCompressed}, {3, kPitchCompressed},
                 {5, kPitchElite},      {10, kPitchElite},     {12, kPitchNormal},
                 {13, kPitchNormal},    {14, kPitchNormal}};
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        test::ProgramStreams program(c.type);
        program.AddCustomer(program.Customer("5551234", "SMITH", "JOHN", "A"));
        program.AddCustomer(program.Customer("5550001", "JONES", "MARY", "C"));
        const Printout out = InterpretPrinterStream(c.type, program.Report(5));
        EXPECT_EQ(out.skippedBytes, 0);
        ASSERT_EQ(out.pages.size(), 2u);
        for (const Page& page : out.pages) EXPECT_DOUBLE_EQ(page.height, 66 * 12.0);
        EXPECT_EQ(out.cutOffCharacters, 0);
        for (const Page& page : out.pages) {
            for (const TextRun& run : page.text) {
                EXPECT_DOUBLE_EQ(run.pitch, c.pitch) << run.text;
                EXPECT_LE(run.Right(), page.width) << run.text;
            }
        }
        const Page& report = out.pages[0];
        EXPECT_EQ(report.LineText(1),
                  At({{1, "TIME: 9:05 AM"}, {54, "Kingsway Cleaners"}, {110, "DATE: 12/22/86"}}));
        EXPECT_EQ(report.LineText(2),
                  At({{1, "SORT: CODE >"}, {51, "ADDRESS - DETAIL - A/R"}, {110, "PAGE:  1"}}));
        EXPECT_EQ(report.LineText(4), std::string(124, '-'));
        const auto dashes = report.RunsOnLine(4);
        ASSERT_EQ(dashes.size(), 1u);
        EXPECT_NEAR(dashes[0]->Right(), kLeftMargin + 124 * 72.0 / c.pitch, 1e-9);
        EXPECT_EQ(report.LineText(10).substr(0, 22), "5551234     SMITH JOHN");
        EXPECT_EQ(report.LineText(16).substr(0, 33), "               Roll Date:00/00/00");
        EXPECT_EQ(report.LineText(17), std::string(124, '-'));

        // The summary page: its heading after the form feed's line end.
        const Page& summary = out.pages[1];
        EXPECT_EQ(summary.LineText(1), "");
        EXPECT_EQ(summary.LineText(3),
                  At({{1, "SORT: CODE >"}, {51, "CUSTOMER SUMMARY TOTALS"}, {110, "PAGE:  2"}}));
        EXPECT_EQ(summary.LineText(7), "CUSTOMERS COUNTED                    2       CUSTOMER");
    }
}

// Mailing labels, rolodex and V.I.P. cards with the telephone bar code: each
// form a page of the label form length, the bar code under the city line from
// the margin plus four, reading back as the telephone digits in the page
// model and, through zbar, in the rendered image.
TEST(ProgramStreamsTest, LabelsAndCardsWithBarCodes) {
    const bool zbar = HaveZbar();
    ::kw::test::TempDir images;
    for (int type : {7, 8, 9, 2}) {
        for (int kind : {1, 2, 3}) {
            SCOPED_TRACE("type " + std::to_string(type) + " kind " + std::to_string(kind));
            test::ProgramStreams program(type);
            program.AddCustomer(program.Customer("5551234", "SMITH", "JOHN", "A"));
            program.AddCustomer(program.Customer("5550001", "JONES", "MARY", "C"));
            const Printout out = InterpretPrinterStream(type, program.Labels(kind, 12, 2));
            EXPECT_EQ(out.skippedBytes, 0);
            ASSERT_EQ(out.pages.size(), 2u);
            const bool card = kind != 1;
            for (size_t p = 0; p < out.pages.size(); ++p) {
                const Page& page = out.pages[p];
                // Type 7 keeps its short form; the others take the label form length.
                EXPECT_DOUBLE_EQ(page.height, (type == 7 ? 22 : 12) * 12.0);
                // From the second form on, the form feed's line end comes first.
                const int first = p == 0 ? 1 : 2;
                const int nameLine = first + (card ? 1 : 0);
                const std::string name = p == 0 ? "MARY JONES" : "JOHN SMITH";
                const std::string phone = p == 0 ? "555-0001" : "555-1234";
                EXPECT_EQ(page.LineText(nameLine),
                          card ? At({{2, name}, {30, phone}}) : At({{2, name}}));
                EXPECT_EQ(page.LineText(nameLine + 1), At({{2, "12 ELM STREET"}}));
                // On cards the whole 39 characters of the city line are underlined.
                const std::string cityLine = "SPRINGFIELD  MA       01101";
                EXPECT_EQ(page.LineText(nameLine + 2),
                          At({{2, card ? cityLine + std::string(12, ' ') : cityLine}}));
                if (card) {
                    // The underlined top line: the rolodex index letters, or 39 blanks.
                    const std::string last = p == 0 ? "JONES" : "SMITH";
                    const auto top = page.RunsOnLine(first);
                    ASSERT_EQ(top.size(), 1u);
                    EXPECT_TRUE(top[0]->underline);
                    EXPECT_EQ(top[0]->column, 2);
                    EXPECT_EQ(top[0]->text, kind == 2 ? last.substr(0, 1) + std::string(35, ' ') +
                                                            last.substr(0, 3)
                                                      : std::string(39, ' '));
                }
                const auto city = page.RunsOnLine(nameLine + 2);
                ASSERT_FALSE(city.empty());
                EXPECT_EQ(city[0]->underline, card);
                EXPECT_DOUBLE_EQ(city[0]->pitch, ElitePitch(type));

                ASSERT_EQ(page.graphics.size(), 45u);
                EXPECT_EQ(test::ReadCode39(page.graphics, type == 7 ? 0.96 : 1.2),
                          p == 0 ? "*5550001*" : "*5551234*");
                double left = page.graphics[0].x;
                for (const GraphicsRect& bar : page.graphics) {
                    left = std::min(left, bar.x);
                    EXPECT_NEAR(bar.y, (nameLine + 2) * 12.0, 1e-9);  // under the city line
                }
                EXPECT_NEAR(left, kLeftMargin + 6 * 72.0 / ElitePitch(type), 1e-6);
            }
            if (!zbar) continue;
            auto png = RenderPng(out.pages[1], 150);
            ASSERT_TRUE(png.ok()) << png.message();
            const std::string file =
                "t" + std::to_string(type) + "k" + std::to_string(kind) + ".png";
            images.Write(file, *png);
            EXPECT_EQ(Zbar(images.File(file)), "CODE-39:5551234\n");
        }
    }
    if (!zbar) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed: the images were not read";
}

// A rolodex card with the telephone bar code on every printer type: every
// byte understood, nothing beyond the edge; the plain printers (12-14) print
// the card without its bar code.
TEST(ProgramStreamsTest, BarCodeCardOnEveryPrinterType) {
    for (int type = 1; type <= 14; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        test::ProgramStreams program(type);
        program.AddCustomer(program.Customer("5551234", "SMITH", "JOHN", "A"));
        const std::string stream = program.Labels(2, 12, 2);
        const Printout out = InterpretPrinterStream(type, stream);
        EXPECT_EQ(out.skippedBytes, 0);
        EXPECT_EQ(out.cutOffCharacters, 0);
        ASSERT_EQ(out.pages.size(), 1u);
        // A card fits letter paper: a wide carriage's type draws it there too.
        EXPECT_DOUBLE_EQ(out.pages[0].width, kPageWidth);
        const bool plain = type >= 12;
        EXPECT_EQ(out.pages[0].graphics.size(), plain ? 0u : 45u);
        if (plain) {
            EXPECT_EQ(stream.find('\0'), std::string::npos) << "no raw graphics columns";
        } else {
            EXPECT_EQ(test::ReadCode39(out.pages[0].graphics, type == 7 || type == 11 ? 0.96 : 1.2),
                      "*5551234*");
        }
    }
}

// A statement of a customer with three charges and a payment, as a run prints
// it: the pitch string first, then the statement; the stream of a printer type.
std::string StatementStream(int printerType, long layout, int moreEntries = 0) {
    stmprt::testing::StatementInstallation program(printerType);
    auto& settings = program.session->settings;
    settings.StmtNumbers[2] = layout;
    data::CustomerRecord c = stmprt::testing::AccountCustomer("5551234", "SMITH", "JOHN");
    c.Address1 = "12 ELM STREET";
    c.City = "SPRINGFIELD";
    c.State = "MA";
    c.Zip = "01101";
    c.FinanceChargeToggle = "Y";
    c.CurrentCharges = base::DecimalReal::FromText("24.5");
    c.CurrentBalance = base::DecimalReal::FromText("24.5");
    const int record = program.AddCustomer(c);
    using stmprt::testing::Entry;
    program.AddItem(c.Code, "1", Entry("4", "011095", "A123", 0, 3, "12.5"), "4");
    program.AddItem(c.Code, "2", Entry("4", "011295", "B77", 1, 0, "7"), "4");
    program.AddItem(c.Code, "3", Entry("4", "011495", "C5", 2, 1, "5"), "4");
    program.AddItem(c.Code, "4", Entry("1", "012095", "", 0, 0, "10"), "4");
    for (int i = 0; i < moreEntries; ++i) {
        // Charges, with a payment now and then (a payment takes two lines).
        const bool payment = i % 9 == 4;
        program.AddItem(c.Code, std::to_string(5 + i),
                        Entry(payment ? "1" : "4", "012295", payment ? "" : "T" + std::to_string(i),
                              i % 3, 1, "3"),
                        "4");
    }
    program.OpenFiles();
    program.session->data.printer.Control(settings.PrintPitch);
    program.PrintFor(record);
    return program.Printed();
}

// Statements of several pages on both layouts: every sheet holds a page of
// the statement (its heading), none is blank, and the run's one statement
// fills as many sheets as it has pages.
TEST(ProgramStreamsTest, StatementSheetsOfALongStatement) {
    for (long layout : {0L, 1L}) {
        SCOPED_TRACE(layout == 0 ? "pre-printed forms" : "plain paper");
        const std::string stream = StatementStream(9, layout, 130);
        const Printout out = InterpretPrinterStream(9, stream);
        int formFeeds = 0;
        for (char c : stream) formFeeds += c == '\f';
        ASSERT_GE(formFeeds, 3);
        EXPECT_EQ(static_cast<int>(out.pages.size()), formFeeds);
        for (size_t p = 0; p < out.pages.size(); ++p) {
            const Page& page = out.pages[p];
            // The page number: "Page:" on plain paper, the number alone on forms.
            const std::string number = std::to_string(p + 1);
            const std::string line4 = page.LineText(4) + page.LineText(5);
            EXPECT_NE(line4.find(layout == 0 ? number : "Page:  " + number), std::string::npos)
                << "sheet " << p + 1 << ": " << line4;
        }
    }
}

// Labels that fill their form to its last line: the next label needs no form
// feed, and none is fed blank.
TEST(ProgramStreamsTest, LabelsThatFillTheirFormFeedNoBlankLabel) {
    for (int type : {9, 4, 6}) {
        SCOPED_TRACE("type " + std::to_string(type));
        test::ProgramStreams program(type);
        for (int n = 1; n <= 3; ++n) {
            data::CustomerRecord c =
                program.Customer(std::to_string(5551230 + n), "SMITH", "JOHN", "A");
            c.Address2 = "APT " + std::to_string(n);
            program.AddCustomer(c);
        }
        // A rolodex card: the top line, the name, two address lines and the
        // city line; from the second card on the form feed's line end first.
        const Printout out = InterpretPrinterStream(type, program.Labels(2, 6, 1, "N"));
        EXPECT_EQ(out.skippedBytes, 0);
        ASSERT_EQ(out.pages.size(), 3u);
        for (size_t p = 0; p < out.pages.size(); ++p) {
            EXPECT_DOUBLE_EQ(out.pages[p].height, 6 * 12.0);
            EXPECT_EQ(out.pages[p].LineText(p == 0 ? 4 : 5), "APT " + std::to_string(p + 1))
                << "label " << p + 1;
        }
    }
}

// A plain-paper statement in 12 pitch: one page, the rules, the title, the
// column headings and the heading of the totals underlined, the rest not.
TEST(ProgramStreamsTest, PlainPaperStatement) {
    for (int type : {7, 8, 9, 1}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const Printout out = InterpretPrinterStream(type, StatementStream(type, 1));
        EXPECT_EQ(out.skippedBytes, 0);
        EXPECT_EQ(out.cutOffCharacters, 0);
        ASSERT_EQ(out.pages.size(), 1u);
        const Page& page = out.pages[0];
        for (const TextRun& run : page.text) {
            EXPECT_DOUBLE_EQ(run.pitch, ElitePitch(type)) << run.text;
            EXPECT_DOUBLE_EQ(run.pitch, kPitchElite) << run.text;
        }
        const auto underlined = [&page](int line) {
            const auto runs = page.RunsOnLine(line);
            if (runs.empty()) return false;
            for (const TextRun* run : runs) {
                if (!run->underline) return false;
            }
            return true;
        };
        for (int line : {1, 2, 20, 22, 24, 25, 53, 58}) EXPECT_TRUE(underlined(line)) << line;
        // Line 54 holds only the underline-off string.
        EXPECT_EQ(page.LineText(54), "");
        for (int line : {4, 5, 13, 14, 18, 21, 23, 27, 28}) {
            for (const TextRun* run : page.RunsOnLine(line)) EXPECT_FALSE(run->underline) << line;
        }
        // The rule of line 1: 75 underlined blanks from column 1.
        const auto rule = page.RunsOnLine(1);
        ASSERT_EQ(rule.size(), 1u);
        EXPECT_EQ(rule[0]->text, std::string(75, ' '));
        EXPECT_EQ(rule[0]->column, 1);
        EXPECT_NEAR(rule[0]->Right(), kLeftMargin + 75 * 72.0 / kPitchElite, 1e-9);
        EXPECT_EQ(page.LineText(2), At({{32, "S T A T E M E N T"}}) + std::string(27, ' '));
        EXPECT_EQ(page.LineText(4), At({{58, "Page:  1"}}));
        EXPECT_EQ(page.LineText(13), At({{1, "TO: JOHN SMITH"}, {47, "Account No.   Balance Due"}}));
        EXPECT_EQ(page.LineText(14),
                  At({{5, "12 ELM STREET"}, {46, "5551234-B7"}, {66, "$24.50"}}));
        EXPECT_EQ(page.LineText(18), At({{45, "Amount Enclosed  $$ ___________"}}));
        EXPECT_EQ(page.LineText(25).substr(0, 76),
                  At({{1, "Date  Item Description    Pc  Amount"},
                      {40, "Date  Item Description    Pc  Amount"}}));
        EXPECT_EQ(page.LineText(27), At({{1, "01/10     A123 DRY CLEA    3   12.50"},
                                         {40, "01/12      B77 LAUNDRY          7.00"}}));
        EXPECT_EQ(page.LineText(28), At({{1, "01/14       C5 ALTERATI    1    5.00"},
                                         {40, "01/20 Payment-Thank You       -10.00"}}));
        EXPECT_EQ(page.LineText(56), At({{12, "General message two"}}));
        EXPECT_EQ(page.LineText(60),
                  "Finance charges are computed on a monthly periodic rate of  1.50%");
    }
}

// A pre-printed statement: only the data, at the places of the form, in 12
// pitch, nothing underlined.
TEST(ProgramStreamsTest, PrePrintedStatement) {
    for (int type : {7, 8}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const Printout out = InterpretPrinterStream(type, StatementStream(type, 0));
        EXPECT_EQ(out.skippedBytes, 0);
        ASSERT_EQ(out.pages.size(), 1u);
        const Page& page = out.pages[0];
        for (const TextRun& run : page.text) {
            EXPECT_FALSE(run.underline) << run.text;
            EXPECT_DOUBLE_EQ(run.pitch, kPitchElite) << run.text;
        }
        for (int line : {1, 2, 3, 5, 7, 9, 10, 11, 12}) EXPECT_EQ(page.LineText(line), "") << line;
        EXPECT_EQ(page.LineText(4), At({{68, "1"}}));
        EXPECT_EQ(page.LineText(6), At({{64, "01/31/95"}}));
        EXPECT_EQ(page.LineText(8), At({{56, "Due Upon Receipt"}}));
        EXPECT_EQ(page.LineText(13), At({{5, "JOHN SMITH"}}));
        EXPECT_EQ(page.LineText(14),
                  At({{5, "12 ELM STREET"}, {46, "5551234-B7"}, {66, "$24.50"}}));
        EXPECT_EQ(page.LineText(15), At({{5, "SPRINGFIELD, MA.   01101"}}));
        EXPECT_EQ(page.LineText(23),
                  At({{9, "0.00"}, {23, "0.00"}, {36, "0.00"}, {50, "24.50"}, {66, "$24.50"}}));
        EXPECT_EQ(page.LineText(27), At({{1, "01/10     A123 DRY CLEA    3   12.50"},
                                         {40, "01/12      B77 LAUNDRY          7.00"}}));
        EXPECT_EQ(page.LineText(56), At({{15, "General message two"}}));
        EXPECT_EQ(page.LineText(59), At({{64, "02/28/95"}}));
        EXPECT_EQ(page.LineText(60), At({{27, "18.00%"}, {60, "1.50%"}}));
    }
}

}  // namespace
}  // namespace kw::render
