#include <gtest/gtest.h>

#include "platform/PrinterDevice.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

class PrinterDeviceTest : public ::testing::Test {
  protected:
    TempDir work;
    DosFileSystem fs{{}, work.Path()};
};

TEST_F(PrinterDeviceTest, AFileReceivesEachJobAppended) {
    work.Write("LPT1.PRN", "old\r\n");
    PrinterDevice printer("LPT1.PRN", fs);  // relative to the working directory
    EXPECT_FALSE(printer.JobOpen());
    ASSERT_TRUE(printer.Write("").ok());  // no byte yet: no job
    EXPECT_FALSE(printer.JobOpen());
    ASSERT_TRUE(printer.Write("page one\r\n").ok());
    EXPECT_TRUE(printer.JobOpen());
    ASSERT_TRUE(printer.Write("\f").ok());
    ASSERT_TRUE(printer.EndJob().ok());
    EXPECT_FALSE(printer.JobOpen());
    EXPECT_TRUE(printer.EndJob().ok());  // no job: nothing to end
    ASSERT_TRUE(printer.Write("page two\r\n").ok());
    ASSERT_TRUE(printer.EndJob().ok());
    EXPECT_EQ(work.Read("LPT1.PRN"), "old\r\npage one\r\n\fpage two\r\n");
}

TEST_F(PrinterDeviceTest, TheDestructorEndsAnOpenJob) {
    {
        PrinterDevice printer(work.File("abs.prn"), fs);
        ASSERT_TRUE(printer.Write("unfinished").ok());
    }
    EXPECT_EQ(work.Read("abs.prn"), "unfinished");
}

TEST_F(PrinterDeviceTest, AnUnwritablePrinterFileIsAnError) {
    PrinterDevice printer("no/such/folder/LPT1.PRN", fs);
    EXPECT_FALSE(printer.Write("x").ok());
    EXPECT_FALSE(printer.JobOpen());
}

TEST_F(PrinterDeviceTest, EachJobIsPipedIntoANewRunOfTheCommand) {
    PrinterDevice printer("|cat >> \"" + work.File("piped.txt") + "\"", fs);
    ASSERT_TRUE(printer.Write("job one\r\n").ok());
    ASSERT_TRUE(printer.EndJob().ok());
    EXPECT_EQ(work.Read("piped.txt"), "job one\r\n");  // written when the job ends
    ASSERT_TRUE(printer.Write("job two\r\n").ok());
    ASSERT_TRUE(printer.EndJob().ok());
    EXPECT_EQ(work.Read("piped.txt"), "job one\r\njob two\r\n");
}

TEST_F(PrinterDeviceTest, AFailingCommandIsReported) {
    struct Case {
        const char* setting;
    } cases[] = {
        {"|cat > /dev/null; exit 3"},  // fails on close
        {"|true"},                     // stops reading: the long job cannot be delivered
        {"|no-such-kw-printer-command 2>/dev/null"},
    };
    std::string longJob(1 << 20, 'x');
    for (const Case& c : cases) {
        PrinterDevice printer(c.setting, fs);
        Status written = printer.Write(longJob);
        Status ended = printer.EndJob();
        EXPECT_FALSE(written.ok() && ended.ok()) << c.setting;
        EXPECT_FALSE(printer.JobOpen());
    }
    PrinterDevice empty("|  ", fs);
    EXPECT_FALSE(empty.Write("x").ok());
}

}  // namespace
}  // namespace kw::platform
