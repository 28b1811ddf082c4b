/*
 * Feeds literal mount table lines to the parser, so the results do not depend on what the machine
 * has mounted. Single lines are checked field by field and for the options that keep locks local;
 * then whole tables are parsed to find the mount that holds a path.
 */
#include <gtest/gtest.h>

#include "platform/MountInfo.h"

namespace kw::platform {
namespace {

TEST(MountInfo, LinesGiveTheirMountAndTheOptionsThatMakeLocksLocal) {
    struct Case {
        const char* line;
        const char* mountPoint;
        const char* type;
        const char* source;
        std::vector<std::string> localLocks;
    };
    // The fields between the mount options and the lone hyphen vary in number: none for /mnt/a,
    // one for /srv/shop, two for /mnt/b. Type and source must therefore be found from the hyphen,
    // not by a fixed position.
    const Case cases[] = {
        {"36 25 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro",
         "/",
         "ext4",
         "/dev/sda1",
         {}},
        {"80 36 0:52 / /srv/shop rw,relatime shared:40 - nfs fs:/export rw,vers=3,hard,proto=tcp,"
         "local_lock=none,addr=10.0.0.2",
         "/srv/shop",
         "nfs",
         "fs:/export",
         {}},
        {"81 36 0:53 / /mnt/kw rw,relatime - nfs fs:/kw rw,vers=3,nolock,proto=udp",
         "/mnt/kw",
         "nfs",
         "fs:/kw",
         {"nolock"}},
        {"82 36 0:54 / /mnt/a rw - nfs4 fs:/a rw,vers=4.2,local_lock=all",
         "/mnt/a",
         "nfs4",
         "fs:/a",
         {"local_lock=all"}},
        {"83 36 0:55 / /mnt/b rw master:3 shared:9 - nfs fs:/b rw,local_lock=posix",
         "/mnt/b",
         "nfs",
         "fs:/b",
         {"local_lock=posix"}},
        {"84 36 0:56 / /mnt/c rw - nfs fs:/c rw,local_lock=flock", "/mnt/c", "nfs", "fs:/c", {}},
        {"85 36 0:57 / /mnt/smb rw - cifs //srv/shop rw,vers=3.0,nobrl,cache=strict",
         "/mnt/smb",
         "cifs",
         "//srv/shop",
         {"nobrl"}},
        {"86 36 0:58 / /mnt/smb3 rw - smb3 //srv/x rw,nobrl",
         "/mnt/smb3",
         "smb3",
         "//srv/x",
         {"nobrl"}},
        // nolock means nothing on a file system that is not NFS.
        {"87 36 0:59 / /mnt/f rw - fuse.kwnfs kwnfs rw,nolock",
         "/mnt/f",
         "fuse.kwnfs",
         "kwnfs",
         {}},
        {"88 36 0:60 / /mnt/shop\\040files rw - nfs fs:/shop\\040files rw,nolock",
         "/mnt/shop files",
         "nfs",
         "fs:/shop files",
         {"nolock"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto mount = ParseMountInfoLine(c.line);
        ASSERT_TRUE(mount.has_value());
        EXPECT_EQ(mount->mountPoint, c.mountPoint);
        EXPECT_EQ(mount->type, c.type);
        EXPECT_EQ(mount->source, c.source);
        // An option counts only with its file system type: nolock and local_lock for NFS, nobrl
        // for cifs and smb3. Of the local_lock values, all and posix are reported, while none and
        // flock are not.
        EXPECT_EQ(LocalLockOptions(*mount), c.localLocks);
    }
}

TEST(MountInfo, WhatIsNoMountLineIsLeftOut) {
    // In order: an empty line, no hyphen, nothing after the type, and a mount point that is not
    // absolute.
    for (const char* line : {"", "36 25 8:1 / / rw", "36 25 8:1 / / rw - ext4",
                             "36 25 8:1 / relative rw - ext4 /dev/sda1 rw"}) {
        EXPECT_FALSE(ParseMountInfoLine(line).has_value()) << line;
    }
}

TEST(MountInfo, APathLiesOnTheLongestMountAboveIt) {
    const auto mounts = ParseMountInfo(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 0:50 / /srv rw - nfs fs:/srv rw\n"
        "3 2 0:51 / /srv/shop rw - nfs4 fs:/shop rw\n"
        "4 1 0:52 / /srv2 rw - tmpfs tmpfs rw\n");
    ASSERT_EQ(mounts.size(), 4u);
    struct Case {
        const char* path;
        const char* source;
    };
    // A mount matches on whole path components. /srv/shopping begins with the letters of /srv/shop
    // but is not below it, so it falls to /srv; likewise /srv2/x is not on /srv, and /home/kw is
    // left to the root mount.
    for (Case c : {Case{"/srv/shop/data", "fs:/shop"}, Case{"/srv/shop", "fs:/shop"},
                   Case{"/srv/shopping", "fs:/srv"}, Case{"/srv2/x", "tmpfs"},
                   Case{"/home/kw", "/dev/sda1"}}) {
        auto mount = MountHolding(mounts, c.path);
        ASSERT_TRUE(mount.has_value()) << c.path;
        EXPECT_EQ(mount->source, c.source) << c.path;
    }
    // A later mount on the same point covers the earlier one.
    const auto stacked = ParseMountInfo(
        "1 0 8:1 / /mnt rw - ext4 /dev/sda1 rw\n"
        "2 1 0:50 / /mnt rw - nfs fs:/x rw,nolock\n");
    // Both mount points are equally long here, so length cannot decide and the order of the lines
    // must.
    EXPECT_EQ(MountHolding(stacked, "/mnt/a")->type, "nfs");
}

}  // namespace
}  // namespace kw::platform
