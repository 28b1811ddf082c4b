#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/PrinterCommand.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether a process is gone, or ended and only not yet reaped by its parent.
bool HasEnded(const std::string& pidFile) {
    const std::string pid = ReadAll(pidFile);
    if (pid.empty()) return false;
    std::string stat = ReadAll("/proc/" + pid.substr(0, pid.find('\n')) + "/stat");
    if (stat.empty()) return true;
    const auto close = stat.rfind(')');
    return close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0;
}

// Waits up to five seconds for a file to hold something.
bool AppearsWithin5s(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (!ReadAll(path).empty()) return true;
        usleep(10000);
    }
    return false;
}

// The last line a command writes on its standard error is kept for the
// operator (blank lines and line ends after it left off), and everything it
// wrote is in the log, its output before its errors.
TEST(PrinterCommand, ItsLastErrorLineIsKeptAndTheLogHoldsAll) {
    const struct {
        const char* command;
        const char* line;
    } cases[] = {
        {"cat >/dev/null; echo 'lp: Error - No default destination.' >&2; exit 1",
         "lp: Error - No default destination."},
        {"cat >/dev/null; printf 'first\\nlast words\\r\\n\\n  \\n' >&2; exit 3", "last words"},
        {"cat >/dev/null; printf 'no line end' >&2; exit 2", "no line end"},
        {"cat >/dev/null; echo only output; exit 4", ""},
        {"cat >/dev/null", ""},
    };
    for (const auto& c : cases) {
        TempDir work;
        const std::string log = work.File("state/printer.log");
        auto command = PrinterCommand::Start(c.command, log);
        ASSERT_TRUE(command.ok()) << command.message();
        ASSERT_EQ(::write(command->Input(), "job\r\n", 5), 5);
        command->Finish();
        EXPECT_EQ(command->ErrorLine(), c.line) << c.command;
        if (*c.line != 0) {
            EXPECT_NE(ReadAll(log).find(c.line), std::string::npos)
                << c.command << ": " << ReadAll(log);
        }
    }
    TempDir work;
    auto command = PrinterCommand::Start("echo out; echo err >&2; echo out2", work.File("log"));
    ASSERT_TRUE(command.ok()) << command.message();
    command->Finish();
    EXPECT_EQ(ReadAll(work.File("log")), "out\nout2\nerr\n");
}

TEST(PrinterCommand, StopLetsACommandThatEndsByItselfFinishItsJob) {
    TempDir work;
    auto command = PrinterCommand::Start("cat > '" + work.File("got.prn") + "'", "");
    ASSERT_TRUE(command.ok()) << command.message();
    ASSERT_EQ(::write(command->Input(), "page one\r\n", 10), 10);
    EXPECT_TRUE(command->Stop().ok());
    EXPECT_EQ(ReadAll(work.File("got.prn")), "page one\r\n");
}

TEST(PrinterCommand, StopEndsACommandThatTakesNothingWithWhatItStarted) {
    TempDir work;
    // The shell starts a second one, which never reads and never ends.
    auto command = PrinterCommand::Start(
        "sh -c 'echo $$ > \"" + work.File("inner.pid") + "\"; exec sleep 60'; echo never", "");
    ASSERT_TRUE(command.ok()) << command.message();
    ASSERT_TRUE(AppearsWithin5s(work.File("inner.pid")));
    const Status stopped = command->Stop();
    EXPECT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.message(), "The printer command ended by signal 15");
    EXPECT_TRUE(HasEnded(work.File("inner.pid")));
    EXPECT_EQ(command->Finish().message(), stopped.message());  // the same outcome again
}

}  // namespace
}  // namespace kw::platform
