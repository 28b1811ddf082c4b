#pragma once
// Whether this account can use a folder or file as the programs need it:
// the permissions it lacks, in words, and what keeps it from making files
// in a folder. Start-up checks name the folder and the reason with these,
// before a run finds out halfway.
#include <string>

namespace kw::platform {

// The permissions of what (R_OK, W_OK, X_OK) this account lacks on path, in
// words ("write permission", "read and write permission", "write
// permission (a read-only file system)"); "" when it lacks none.
std::string MissingPermissions(const std::string& path, int what);

// Why this account cannot make files in folder: "does not exist", "is not a
// folder", "lacks write permission"...; "" when it can.
std::string WhyNoFilesIn(const std::string& folder);

}  // namespace kw::platform
