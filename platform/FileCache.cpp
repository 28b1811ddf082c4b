#include "platform/FileCache.h"

#include <linux/magic.h>
#include <sys/vfs.h>

namespace kw::platform {
namespace {

// File systems whose files live on this machine's own disks or memory.
constexpr unsigned long kLocalFileSystems[] = {
    EXT4_SUPER_MAGIC,  // also ext2 and ext3
    XFS_SUPER_MAGIC,  BTRFS_SUPER_MAGIC, TMPFS_MAGIC, F2FS_SUPER_MAGIC,
    0x2FC12FC1,  // zfs
    0x52654973,  // reiserfs
    0x3153464A,  // jfs
    0xCA451A4E,  // bcachefs
    0x794C7630,  // overlayfs
    RAMFS_MAGIC,
};

}  // namespace

bool CachedPerMachine(int fd) {
    struct statfs info {};
    if (fstatfs(fd, &info) != 0) return true;
    const auto type = static_cast<unsigned long>(info.f_type);
    for (unsigned long local : kLocalFileSystems)
        if (type == local) return false;
    return true;
}

}  // namespace kw::platform
