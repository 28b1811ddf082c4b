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
