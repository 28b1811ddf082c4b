#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ProgramLauncher.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

// Runs each test in a temporary current directory with a PATH of our own.
class ProgramLauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        oldDir_ = std::filesystem::current_path();
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        std::filesystem::current_path(work.Path());
        setenv("PATH", (onPath.Path() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::current_path(oldDir_);
        setenv("PATH", oldPath_.c_str(), 1);
    }
    static std::string Script(const TempDir& dir, const std::string& name, const std::string& body,
                              mode_t mode = 0755) {
        std::string path = dir.Write(name, "#!/bin/sh\n" + body + "\n");
        chmod(path.c_str(), mode);
        return path;
    }

    TempDir work;
    TempDir onPath;
    std::filesystem::path oldDir_;
    std::string oldPath_;
};

TEST_F(ProgramLauncherTest, FindsProgramsWithoutRegardToCase) {
    std::string menu = Script(work, "Menu0", "exit 0");
    std::string onPathOnly = Script(onPath, "armenu", "exit 0");
    Script(work, "CUSMNT", "exit 0", 0644);  // not executable: passed over
    std::string inPath = Script(onPath, "cusmnt", "exit 0");
    std::filesystem::create_directory(work.File("KWDIRPROG"));  // a folder is no program
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"MENU0", menu},         {"menu0", menu},    {"Menu0", menu},
        {"ARMENU", onPathOnly},  {"CUSMNT", inPath}, {"KWDIRPROG", ""},
        {"NOSUCHKWPROGRAM", ""}, {"", ""},           {"../Menu0", ""},  // a plain name only
    };
    for (const Case& c : cases) EXPECT_EQ(FindProgram(c.name), c.expected) << c.name;
}

TEST_F(ProgramLauncherTest, TheCurrentDirectoryComesBeforePath) {
    Script(onPath, "KWSTANDIN", "exit 0");
    std::string local = Script(work, "kwstandin", "exit 0");
    EXPECT_EQ(FindProgram("KWSTANDIN"), local);
}

TEST_F(ProgramLauncherTest, ReplaceProcessStartsTheFoundProgram) {
    std::string standIn = Script(work, "KwStandIn", "echo \"$0 $#\" > started.txt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Status status = ReplaceProcess("KWSTANDIN");
        _exit(status.ok() ? 90 : 91);  // reached only when nothing was started
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(work.Read("started.txt"), standIn + " 0\n");

    Status missing = ReplaceProcess("NOSUCHKWPROGRAM");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("NOSUCHKWPROGRAM"), std::string::npos);
}

}  // namespace
}  // namespace kw::platform
