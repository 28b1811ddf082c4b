#include <gtest/gtest.h>

#include <functional>

#include "platform/DosFileSystem.h"
#include "print/CutShortPrintout.h"
#include "print/Printer.h"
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
    EXPECT_EQ(dir.Read("LPT1.PRN"),
              "\x1b(s1B"
              "AB   C\r\ntail");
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
        expected +=
            text + (text.size() <= 2 ? std::string(2 - text.size(), ' ') : "\r\n  ") + "\r\n";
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

// A job's failure is told once: what the run still prints goes nowhere, the
// job's end closes the device quietly, and the next job starts anew.
TEST(PrinterTest, AJobsFailureIsToldOnceAndTheNextJobStartsAnew) {
    test::TempDir dir;
    platform::DosFileSystem fs({}, dir.Path());
    platform::PrinterDevice device("/dev/full", fs);
    std::vector<std::string> errors;
    Printer printer(device, [&](const std::string& m) { errors.push_back(m); });
    // More than the device's buffer, so that the failure comes mid-job.
    for (int i = 0; i < 2000; ++i) printer.Text(std::string(70, 'x')).EndLine();
    printer.Text("after").EndLine();
    printer.EndJob();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot write to the printer file: No space left on device");
    printer.Text("next job").EndLine();
    printer.EndJob();
    EXPECT_EQ(errors.size(), 2u) << "the next job's failure is told too";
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

// A printout that its run leaves early ends its form: the line composed so
// far goes out ended, a form feed unless the paper stands at the top of a
// followed form, then the normal-pitch string; a job that printed nothing
// gets nothing.
TEST_F(PagePrinterTest, APrintoutCutShortEndsItsForm) {
    const std::string normal = "\x1b(s10H";
    const struct {
        const char* name;
        std::function<void(Printer&)> print;
        bool ended;
        std::string printed;
    } cases[] = {
        {"a statement at line 3", [](Printer& p) { p.Text("A").EndLine().Text("B").EndLine(); },
         true, "A\r\nB\r\n\f\r\n" + normal},
        {"a line composed, not ended",
         [](Printer& p) { p.Control("\x0f").Text("A").EndLine().Text("B").Tab(4).Text("C"); }, true,
         "\x0f"
         "A\r\nB  C\r\n\f\r\n" +
             normal},
        {"a followed form in its middle",
         [](Printer& p) {
             p.StartForm(3);
             p.Text("A").EndLine();
         },
         true, "A\r\n\f\r\n" + normal},
        {"a followed form just filled: the paper at the top of the next",
         [](Printer& p) {
             p.StartForm(2);
             p.Text("A").EndLine().Text("B").EndLine();
         },
         true, "A\r\nB\r\n" + normal},
        {"only control bytes after the form was set",
         [](Printer& p) {
             p.Control("\x0f");
             p.StartForm(66);
         },
         true, "\x0f" + normal},
        {"nothing printed", [](Printer&) {}, false, ""},
    };
    for (const auto& c : cases) {
        test::TempDir here;
        platform::DosFileSystem hereFs({}, here.Path());
        platform::PrinterDevice hereDevice("LPT1.PRN", hereFs);
        Printer p(hereDevice, nullptr);
        c.print(p);
        EXPECT_EQ(p.EndFormCutShort(normal), c.ended) << c.name;
        EXPECT_FALSE(p.EndFormCutShort(normal)) << c.name << ": ended once";
        p.EndJob();
        EXPECT_EQ(here.Exists("LPT1.PRN") ? here.Read("LPT1.PRN") : "", c.printed) << c.name;
    }
}

// A printer that could not be written to gets nothing more.
TEST(PrinterTest, APrinterThatFailedGetsNoEndOfForm) {
    test::TempDir dir;
    platform::DosFileSystem fs({}, dir.Path());
    platform::PrinterDevice device("|exit 3", fs);
    int errors = 0;
    Printer printer(device, [&](const std::string&) { ++errors; });
    std::string line(70 * 1024, 'x');  // more than the device keeps before it writes
    for (int i = 0; i < 4 && errors == 0; ++i) printer.Text(line).EndLine();
    ASSERT_GT(errors, 0);
    EXPECT_FALSE(printer.EndFormCutShort("\x12"));
}

// The guard ends the form only while its run unwinds from an early end, and
// then says so; a run that ends normally is left as it ended.
TEST_F(PagePrinterTest, TheGuardEndsTheFormOfARunLeftEarly) {
    struct EarlyEnd {};
    int told = 0;
    {
        CutShortPrintout guard(printer, "N", [&] { ++told; });
        printer.Text("done").EndLine();
    }
    EXPECT_EQ(told, 0);
    try {
        CutShortPrintout guard(printer, "N", [&] { ++told; });
        printer.Text("half").EndLine();
        throw EarlyEnd{};
    } catch (const EarlyEnd&) {
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Printed(), "done\r\nhalf\r\n\f\r\nN");
}

}  // namespace
}  // namespace kw::print
