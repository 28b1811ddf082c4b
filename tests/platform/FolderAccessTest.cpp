/*
 * Makes real folders in a temporary directory and checks the reason given for each one that cannot
 * take a new file. An empty reason means that files can be made there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FolderAccess.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

// Why no file can be made in a folder, in the words the start-up shows.
TEST(FolderAccess, SaysWhyNoFileCanBeMadeInAFolder) {
    test::TempDir dir;
    dir.Write("a-file", "");
    ASSERT_EQ(::mkdir(dir.File("open").c_str(), 0755), 0);
    const struct {
        std::string folder;
        const char* why;
    } cases[] = {
        {dir.Path(), ""},
        {dir.File("open"), ""},
        {dir.File("missing"), "does not exist"},
        {dir.File("missing/deeper"), "does not exist"},
        {dir.File("a-file"), "is not a folder"},
        {dir.File("a-file/below"), "does not exist"},
    };
    // A path below a plain file counts as missing, not as "is not a folder": only a-file itself
    // gets that text.
    for (const auto& c : cases) EXPECT_EQ(WhyNoFilesIn(c.folder), c.why) << c.folder;
}

// Permissions apply to an account that is not root.
TEST(FolderAccess, NamesTheMissingPermissions) {
    if (geteuid() == 0) GTEST_SKIP() << "root has every permission";
    test::TempDir dir;
    const struct {
        mode_t mode;
        const char* why;
    } cases[] = {
        {0555, "lacks write permission"},
        {0444, "lacks write and search permission"},
        {0111, "lacks write permission"},
        {0755, ""},
    };
    for (const auto& c : cases) {
        const std::string folder = dir.File("f" + std::to_string(c.mode));
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        // The umask can strip bits from the mode given to mkdir, so chmod sets the exact one.
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        EXPECT_EQ(WhyNoFilesIn(folder), c.why) << std::oct << c.mode;
        // Read permission is asked for here too, yet for 0111 the reason above names write alone,
        // since making a file needs only write and search.
        EXPECT_EQ(MissingPermissions(folder, R_OK | W_OK | X_OK).empty(), c.mode == 0755);
        ::chmod(folder.c_str(), 0700);
    }
}

}  // namespace
}  // namespace kw::platform
