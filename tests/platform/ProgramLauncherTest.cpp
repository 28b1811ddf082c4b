/*
 * Checks how a program name is turned into the path of an executable and how the calling process
 * is replaced by that program. The fixture makes one temporary folder the current directory and
 * puts another first on PATH, and the tests fill them with small shell scripts. The lookup is
 * tested in layers: a search through given directories, the making of that list, the search with
 * the live PATH, and the start itself in a forked child. Current directory and PATH belong to the
 * whole process, so they are put back after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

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
        // TearDown runs before the members are destroyed, so the process has left work's folder by
        // then.
        std::filesystem::current_path(oldDir_);
        setenv("PATH", oldPath_.c_str(), 1);
    }
    static std::string Script(const TempDir& dir, const std::string& name, const std::string& body,
                              mode_t mode = 0755) {
        std::string path = dir.Write(name, "#!/bin/sh\n" + body + "\n");
        // chmod is not subject to the umask, so the script gets exactly this mode.
        chmod(path.c_str(), mode);
        return path;
    }

    TempDir work;
    TempDir onPath;
    std::filesystem::path oldDir_;
    std::string oldPath_;
};

TEST_F(ProgramLauncherTest, FindsProgramsWithoutRegardToCase) {
    TempDir own;  // stands for the running program's directory
    std::string menu = Script(own, "Menu0", "exit 0");
    std::string onPathOnly = Script(onPath, "armenu", "exit 0");
    Script(own, "CUSMNT", "exit 0", 0644);  // not executable: passed over
    std::string inPath = Script(onPath, "cusmnt", "exit 0");
    std::filesystem::create_directory(own.File("KWDIRPROG"));  // a folder is no program
    // For CUSMNT the search meets the 0644 file in own first, spelled just as asked, and must
    // still go on to cusmnt in onPath.
    const std::vector<std::string> dirs = {own.Path(), onPath.Path()};
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"MENU0", menu},         {"menu0", menu},    {"Menu0", menu},
        {"ARMENU", onPathOnly},  {"CUSMNT", inPath}, {"KWDIRPROG", ""},
        {"NOSUCHKWPROGRAM", ""}, {"", ""},           {"../Menu0", ""},  // a plain name only
    };
    for (const Case& c : cases) EXPECT_EQ(FindProgramIn(c.name, dirs), c.expected) << c.name;
}

// The current directory is the shared installation folder: a program planted
// there is never started, whatever PATH says about it.
TEST_F(ProgramLauncherTest, TheCurrentDirectoryIsNeverSearched) {
    Script(work, "menu0", "exit 0");
    Script(work, "KWSTANDIN", "exit 0");
    std::string onPathStandIn = Script(onPath, "kwstandin", "exit 0");
    // An empty entry means the current directory to a shell, and "bin" is resolved against it.
    for (const char* path : {"", ".", "::", "bin", "./", "/usr/bin:.:/bin", ":/bin"}) {
        setenv("PATH", path, 1);
        EXPECT_EQ(FindProgram("MENU0"), "") << "PATH=" << path;
    }
    // Both folders now hold a match and "." comes first, so only skipping that entry gives the
    // script in onPath.
    setenv("PATH", (".:" + onPath.Path()).c_str(), 1);
    EXPECT_EQ(FindProgram("KWSTANDIN"), onPathStandIn);
}

TEST_F(ProgramLauncherTest, TheProgramsOwnDirectoryComesFirstThenPath) {
    const struct {
        std::string own, path;
        std::vector<std::string> expected;
    } cases[] = {
        {"/opt/kw/bin", "/usr/bin:/bin", {"/opt/kw/bin", "/usr/bin", "/bin"}},
        {"/opt/kw/bin", "", {"/opt/kw/bin"}},
        {"", "/usr/local/bin::.:bin:/bin:", {"/usr/local/bin", "/bin"}},
        {"relative/dir", "/bin", {"/bin"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramSearchDirectories(c.own, c.path), c.expected) << c.own << " " << c.path;
}

TEST_F(ProgramLauncherTest, ReplaceProcessStartsTheFoundProgram) {
    std::string standIn = Script(onPath, "KwStandIn", "echo \"$0 $#\" > started.txt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit keeps the child from running the rest of the tests; 90 or 91 fails the check for 0
    // below.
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
