#include "print/Printer.h"

#include <gtest/gtest.h>

#include "platform/DosFileSystem.h"
#include "support/TempDir.h"

namespace kw::print {
namespace {

TEST(PrinterTest, LinesReachTheDeviceAsTheyEndAndTheJobClosesAtTheEnd) {
    test::TempDir dir;
    platform::DosFileSystem fs({}, dir.Path());
    platform::PrinterDevice device("LPT1.PRN", fs);
    std::vector<std::string> errors;
    Printer printer(device, [&](const std::string& m) { errors.push_back(m); });
    printer.Control("\x1b(s1B").Text("AB").Tab(6).Text("C").EndLine();
    printer.Text("tail");
    printer.EndJob();
    EXPECT_EQ(dir.Read("LPT1.PRN"), "\x1b(s1B" "AB   C\r\ntail");
    EXPECT_TRUE(errors.empty());
}

TEST(PrinterTest, EveryLineReachesTheDeviceAndTheCopyOnceInTurn) {
    test::TempDir dir;
    platform::DosFileSystem fs({}, dir.Path());
    platform::PrinterDevice device("LPT1.PRN", fs);
    Printer printer(device, nullptr);
    std::string copy;
    printer.CopyTo(&copy);
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = std::string(i % 7 == 0 ? 200 : 1 + i % 13, 'a' + i % 26);
        printer.Text(text).Tab(3).EndLine();
        expected += text + (text.size() <= 2 ? std::string(2 - text.size(), ' ') : "\r\n  ") +
                    "\r\n";
    }
    printer.CopyTo(nullptr);
    printer.Text("end").EndLine();
    printer.EndJob();
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(dir.Read("LPT1.PRN"), expected + "end\r\n");
}

TEST(PrinterTest, AFailedWriteGoesToTheHandler) {
    test::TempDir dir;
    platform::DosFileSystem fs({}, dir.Path());
    platform::PrinterDevice device("|exit 3", fs);
    std::vector<std::string> errors;
    Printer printer(device, [&](const std::string& m) { errors.push_back(m); });
    printer.Text("x").EndLine();
    printer.EndJob();
    EXPECT_FALSE(errors.empty());
}

// A printer on a file of a temporary directory, and what reached it.
class PagePrinterTest : public ::testing::Test {
  protected:
    std::string Printed() {
        printer.EndJob();
        return dir.Read("LPT1.PRN");
    }
    test::TempDir dir;
    platform::DosFileSystem fs{{}, dir.Path()};
    platform::PrinterDevice device{"LPT1.PRN", fs};
    Printer printer{device, nullptr};
};

// A form feed is sent only when the sheet holds something: at the top of a
// followed form (after the form was set, or after the previous page filled
// its form to the last line) only its line end goes out.
TEST_F(PagePrinterTest, NoFormFeedOnASheetThatHoldsNothing) {
    printer.StartForm(4);
    printer.FormFeedLine();  // nothing printed since the form was set
    printer.Text("A").EndLine().Text("B").EndLine();
    printer.FormFeedLine();                           // the sheet holds A and B
    printer.Text("C").EndLine().EndLine().EndLine();  // the form is full
    printer.FormFeedLine();
    printer.Text("D").EndLine();
    EXPECT_EQ(Printed(), "\r\nA\r\nB\r\n\f\r\nC\r\n\r\n\r\n\r\nD\r\n");
}

// A form not followed (no form set, or graphics moved the paper by amounts
// not counted in lines) always gets its form feed; the next form feed puts
// the position right again.
TEST_F(PagePrinterTest, UnfollowedFormsAlwaysGetTheirFormFeed) {
    printer.FormFeedLine();  // no form set
    printer.StartForm(2);
    const std::string graphics("\x1bK\x01\x00\xff", 5);
    printer.Text("A").EndLine().Raw(graphics).EndLine();
    printer.FormFeedLine();  // after graphics
    printer.FormFeedLine();  // followed again: the fresh sheet holds only the line end
    EXPECT_EQ(Printed(), "\f\r\nA\r\n" + graphics + "\r\n\f\r\n\r\n");
}

// The paper runs past the form's last line: the caller's new page comes
// before the first thing printed on the new sheet, and the tab blanks and
// control bytes already composed for that line follow it. Blank lines and
// lines of control bytes alone start no page.
TEST_F(PagePrinterTest, ASheetRunOntoStartsTheCallersPage) {
    int pages = 0;
    printer.StartForm(4);
    printer.OnSheetRunOnto([&] {
        ++pages;
        printer.FormFeedLine();
        printer.Text("HEAD").EndLine();
    });
    printer.Text("1").EndLine().Text("2").EndLine().Text("3").EndLine();
    printer.EndLine();                                   // the form is full
    printer.Control("\x1b-1").EndLine();                 // control bytes alone: no page yet
    printer.Tab(3).Control("\x0f").Text("4").EndLine();  // the form is full again
    printer.Template("#", {5}).EndLine();
    printer.Text("6").EndLine();
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(Printed(),
              "1\r\n2\r\n3\r\n\r\n"
              "\x1b-1\r\n\r\nHEAD\r\n  \x0f"
              "4\r\n"
              "\r\nHEAD\r\n5\r\n6\r\n");
}

// A tab to a column already passed ends the line: that line end is counted.
TEST_F(PagePrinterTest, ATabBackCountsItsLineEnd) {
    printer.StartForm(2);
    printer.Text("ABC").Tab(2).Text("D").EndLine();
    EXPECT_EQ(printer.Sheet().SheetLine(), 0);  // two line ends: the form of 2 is full
    printer.FormFeedLine();
    EXPECT_EQ(Printed(), "ABC\r\n D\r\n\r\n");
}

}  // namespace
}  // namespace kw::print
