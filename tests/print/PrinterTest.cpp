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

}  // namespace
}  // namespace kw::print
