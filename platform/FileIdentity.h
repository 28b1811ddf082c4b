#pragma once
// Which file a path names at a moment: whether one is there, its device and
// inode (a file renamed into its place is another file) and its size.
#include <string>

namespace kw::platform {

struct FileIdentity {
    bool exists = false;
    unsigned long long device = 0, inode = 0, size = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The file the path names now (following no link at the end).
FileIdentity IdentityOf(const std::string& path);

}  // namespace kw::platform
