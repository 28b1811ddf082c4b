#pragma once
// A backup archive through libarchive: a tar (POSIX pax), compressed with
// zstd where the library has it, else gzip. Written under a temporary name
// beside the target and renamed into place only when whole, so a backup that
// fails never leaves a cut archive under the name asked for.
#include <string>
#include <vector>

#include "platform/Result.h"

namespace kw::kwbackup {

struct ArchiveMember {
    std::string name;
    std::string bytes;
    bool regular = true;     // a plain file (not a link, folder or device)
    std::string linkTarget;  // for a link, where it points
};

// ".tar.zst", or ".tar.gz" where the library has no zstd.
std::string ArchiveSuffix();

platform::Status WriteArchive(const std::string& path, const std::vector<ArchiveMember>& members,
                              long long mtime);

// Every member of an archive, in order; an error when it is not an archive
// this can read (missing, not a tar, cut short, a damaged stream).
platform::Result<std::vector<ArchiveMember>> ReadArchive(const std::string& path);

}  // namespace kw::kwbackup
