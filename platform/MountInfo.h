#pragma once
// The file systems mounted on this machine, as /proc/self/mountinfo lists
// them, and the mount options that make byte-range locks local to one
// machine: a drive shared by several machines with such an option lets two
// workstations hold the same lock at once.
#include <optional>
#include <string>
#include <vector>

namespace kw::platform {

struct Mount {
    std::string mountPoint;            // where it is mounted (octal escapes undone)
    std::string type;                  // nfs, nfs4, cifs, ext4 ...
    std::string source;                // server:/export, //server/share, /dev/sda1 ...
    std::vector<std::string> options;  // the mount's and the file system's options
};

// One line of mountinfo ("36 35 98:0 / /mnt rw,noatime - nfs srv:/x rw,vers=3");
// nullopt when it is not one.
std::optional<Mount> ParseMountInfoLine(const std::string& line);
// Every line of the text.
std::vector<Mount> ParseMountInfo(const std::string& text);
// This process's mounts (empty when /proc cannot be read).
std::vector<Mount> ReadMountInfo();
// The mount that holds an absolute path: the longest mount point it lies
// under (the last listed of equal ones, which covers the others).
std::optional<Mount> MountHolding(const std::vector<Mount>& mounts, const std::string& path);
// The options of the mount that keep its locks on this machine alone:
// nolock and local_lock=all|posix on NFS, nobrl on SMB/CIFS.
std::vector<std::string> LocalLockOptions(const Mount& mount);

}  // namespace kw::platform
