#pragma once
// Locks that a running program of an earlier version holds in a lock folder
// (".kwlock"). Earlier versions locked records and indexes in a lock file per
// data file there, named after it in upper case (one byte per record number
// from 0, the index kit's byte at 65536), and the station in "STATIONS" (one
// byte per station number). This version locks the files themselves and its
// station in a file of another name, so the two would not see each other's
// locks: every workstation must run the same version.
#include <optional>
#include <string>

namespace kw::platform {

struct EarlierVersionLock {
    std::string file;            // the lock file in which it is held
    std::optional<int> station;  // when the lock tells it
};

// The first such lock held in the folder, if any (a folder that is not
// there holds none).
std::optional<EarlierVersionLock> FindEarlierVersionLock(const std::string& lockFolder);

}  // namespace kw::platform
