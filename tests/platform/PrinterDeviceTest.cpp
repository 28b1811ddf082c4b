#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include "platform/PrinterDevice.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

bool PipeSignalBlocked() {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, SIGPIPE) == 1;
}

bool PipeSignalPending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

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

// Lines wait in the job's buffer until it fills, the job ends or the
// program flushes it (before it waits for a key).
TEST_F(PrinterDeviceTest, BytesGoOutOnFlushWhenTheBufferFillsAndAtTheEnd) {
    PrinterDevice printer("job.prn", fs);
    EXPECT_TRUE(printer.Flush().ok());  // no job: nothing to send
    ASSERT_TRUE(printer.Write("line 1\r\n").ok());
    EXPECT_EQ(work.Read("job.prn"), "");
    ASSERT_TRUE(printer.Flush().ok());
    EXPECT_EQ(work.Read("job.prn"), "line 1\r\n");
    ASSERT_TRUE(printer.Flush().ok());  // nothing new: nothing written twice
    EXPECT_EQ(work.Read("job.prn"), "line 1\r\n");

    const std::string page(200 * 1024, 'x');
    ASSERT_TRUE(printer.Write(page).ok());
    EXPECT_EQ(work.Read("job.prn").size(), 8 + page.size());  // a full buffer goes at once
    ASSERT_TRUE(printer.Write("tail").ok());
    ASSERT_TRUE(printer.EndJob().ok());
    EXPECT_EQ(work.Read("job.prn"), "line 1\r\n" + page + "tail");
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

// What the command says goes to the printer log (its folders made), never to
// the program's own output, which is the terminal.
TEST_F(PrinterDeviceTest, TheCommandsOutputAndErrorsGoToTheLog) {
    const std::string log = work.File("state/kw/printer.log");
    PrinterDevice printer(
        "|cat > \"" + work.File("out.txt") + "\"; echo request id is lp-1; echo warning >&2", fs,
        log);
    for (int job = 1; job <= 2; ++job) {
        ASSERT_TRUE(printer.Write("page\r\n").ok());
        ASSERT_TRUE(printer.EndJob().ok());
    }
    EXPECT_EQ(work.Read("out.txt"), "page\r\n");
    EXPECT_EQ(work.Read("state/kw/printer.log"),
              "request id is lp-1\nwarning\nrequest id is lp-1\nwarning\n");
}

TEST_F(PrinterDeviceTest, ALogThatCannotBeWrittenStopsTheJobBeforeTheCommandRuns) {
    work.Write("file", "");
    PrinterDevice printer("|touch \"" + work.File("ran") + "\"", fs, work.File("file/printer.log"));
    Status written = printer.Write("x");
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.message().find("printer log"), std::string::npos) << written.message();
    EXPECT_FALSE(printer.JobOpen());
    EXPECT_FALSE(work.Exists("ran"));
}

TEST_F(PrinterDeviceTest, AFailingCommandIsReported) {
    struct Case {
        const char* setting;
        std::size_t bytes;
        const char* message;  // part of the failure's text
    } cases[] = {
        {"|cat > /dev/null; exit 3", 10, "status 3"},       // fails at the end
        {"|exit 3", 1 << 20, "status 3"},                   // fails without reading
        {"|true", 1 << 20, "Cannot write"},                 // stops reading the long job
        {"|no-such-kw-printer-command", 10, "status 127"},  // not found by the shell
        {"|kill -9 $$", 10, "signal 9"},
    };
    for (const Case& c : cases) {
        PrinterDevice printer(c.setting, fs);
        Status written = printer.Write(std::string(c.bytes, 'x'));
        Status again = printer.Write("more");
        Status ended = printer.EndJob();
        EXPECT_FALSE(ended.ok()) << c.setting;
        EXPECT_NE(ended.message().find(c.message), std::string::npos)
            << c.setting << ": " << ended.message();
        // A failure is reported by every call after it, never lost.
        if (!written.ok()) EXPECT_FALSE(again.ok()) << c.setting;
        EXPECT_FALSE(printer.JobOpen());
        EXPECT_FALSE(PipeSignalPending()) << c.setting;
    }
    PrinterDevice empty("|  ", fs);
    EXPECT_FALSE(empty.Write("x").ok());
}

// SIGPIPE is blocked for the whole of a piped job, not around each write,
// and not at all for a file; the signal mask is as before once a job ends.
TEST_F(PrinterDeviceTest, OnlyAPipedJobBlocksSigpipeAndOnlyWhileItRuns) {
    ASSERT_FALSE(PipeSignalBlocked());
    PrinterDevice file("job.prn", fs);
    ASSERT_TRUE(file.Write("x").ok());
    EXPECT_FALSE(PipeSignalBlocked());
    ASSERT_TRUE(file.EndJob().ok());

    PrinterDevice piped("|cat > /dev/null", fs);
    ASSERT_TRUE(piped.Write("x").ok());
    EXPECT_TRUE(PipeSignalBlocked());
    ASSERT_TRUE(piped.Flush().ok());
    EXPECT_TRUE(PipeSignalBlocked());
    ASSERT_TRUE(piped.EndJob().ok());
    EXPECT_FALSE(PipeSignalBlocked());
}

}  // namespace
}  // namespace kw::platform
