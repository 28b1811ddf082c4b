// The drives of an installation's folders: each folder's file system is
// listed, and a mount option that keeps locks on one machine is a finding.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/InstallationDamage.h"
#include "tools/kwcheck/DriveCheck.h"

namespace kw::kwcheck {
namespace {

using test::DemoInstallation;

TEST(DriveCheck, EachFolderNamesItsFileSystemAndTheOptionsThatMakeLocksLocal) {
    DemoInstallation demo;
    ASSERT_TRUE(demo.ok);
    auto inst =
        installation::Installation::Open(platform::Settings::FromEnvironment(), demo.dir.Path());
    ASSERT_TRUE(inst) << inst.message();
    const std::string folder = std::filesystem::canonical(demo.dir.Path()).string();
    struct Case {
        std::string mountTail;  // type, source and options of the installation's mount
        std::string listed;     // in what was checked
        std::string finding;    // "" when none
    };
    const Case cases[] = {
        {"nfs fs:/kw rw,vers=3,hard,local_lock=none", "nfs (fs:/kw)", ""},
        {"nfs4 fs:/kw rw,vers=4.2,hard", "nfs4 (fs:/kw)", ""},
        {"nfs fs:/kw rw,vers=3,nolock", "nfs (fs:/kw)", "mounted with nolock"},
        {"nfs4 fs:/kw rw,local_lock=all", "nfs4 (fs:/kw)", "mounted with local_lock=all"},
        {"nfs fs:/kw rw,local_lock=posix", "nfs (fs:/kw)", "mounted with local_lock=posix"},
        {"cifs //srv/kw rw,nobrl", "cifs (//srv/kw)", "mounted with nobrl"},
        {"ext4 /dev/sdb1 rw,nolock", "ext4 (/dev/sdb1)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mountTail);
        const auto mounts =
            platform::ParseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 0:50 / " + folder +
                                     " rw - " + c.mountTail + "\n");
        ASSERT_EQ(mounts.size(), 2u);
        Findings findings;
        CheckDrives(*inst, mounts, findings);
        ASSERT_FALSE(findings.checked.empty());
        EXPECT_EQ(findings.checked[0], folder + ": " + c.listed);
        if (c.finding.empty()) {
            EXPECT_TRUE(findings.Sound()) << findings.list[0].message;
            continue;
        }
        ASSERT_EQ(findings.list.size(), 1u);  // one folder holds the whole fixture
        EXPECT_EQ(findings.list[0].file, folder);
        EXPECT_NE(findings.list[0].message.find(c.finding), std::string::npos)
            << findings.list[0].message;
    }
}

}  // namespace
}  // namespace kw::kwcheck
