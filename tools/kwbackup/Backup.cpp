#include "tools/kwbackup/Backup.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/CommandLine.h"
#include "base/Sha256.h"
#include "platform/Clock.h"
#include "tools/kwbackup/Archive.h"
#include "tools/kwbackup/BackupLocks.h"
#include "tools/kwbackup/InstallationFiles.h"
#include "tools/kwbackup/Manifest.h"

namespace kw::kwbackup {
namespace {

using Clock = std::chrono::steady_clock;

platform::Result<std::string> ReadWhole(const std::string& path) {
    // Read in large pieces: this runs while every writer waits.
    std::ifstream in(path, std::ios::binary);
    if (!in) return platform::Error{"cannot open " + path};
    std::string bytes;
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec) bytes.reserve(size);
    std::vector<char> piece(1 << 20);
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
        bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return platform::Error{"cannot read " + path};
    return bytes;
}

std::string TimeText(const platform::DateTime& t, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

bool SameLocks(const InstallationFileSet& a, const InstallationFileSet& b) {
    if (a.dataFiles != b.dataFiles || a.billingCenterData != b.billingCenterData ||
        a.indexes.size() != b.indexes.size())
        return false;
    for (std::size_t i = 0; i < a.indexes.size(); ++i)
        if (a.indexes[i].node != b.indexes[i].node || a.indexes[i].map != b.indexes[i].map)
            return false;
    return true;
}

// The locks of the installation's files, and the files as they are under
// them: which files are there (and how their names are spelled) is read
// again once the locks are held, since a rebuild putting a new index in
// place may have had a file away a moment before. Should the files call for
// other locks by then (the billing-center files were just built), the locks
// are taken again for those.
platform::Status TakeLocksOfFiles(const installation::Installation& inst, InstallationLocks& locks,
                                  InstallationFileSet& set, std::chrono::milliseconds patience) {
    constexpr int kAttempts = 5;
    InstallationFileSet wanted = FilesOfInstallation(inst);
    for (int attempt = 1;; ++attempt) {
        if (auto s = locks.Take(wanted, patience); !s) return s;
        set = FilesOfInstallation(inst);
        if (SameLocks(set, wanted)) return platform::Status::Ok();
        locks.Release();
        if (attempt == kAttempts)
            return platform::Status::Fail("the installation's files changed while it was locked");
        wanted = set;
    }
}

}  // namespace

std::string DefaultArchiveName() {
    return TimeText(platform::MakeSystemClock()->Now(), "kw-backup-%04d%02d%02d-%02d%02d%02d") +
           ArchiveSuffix();
}

platform::Result<BackupFacts> TakeBackup(const installation::Installation& inst,
                                         const std::string& archivePath,
                                         std::chrono::milliseconds patience) {
    BackupFacts facts;
    std::vector<ArchiveMember> members(1);
    members[0].name = kManifestMember;
    Manifest manifest;
    manifest.version = Trimmed(base::VersionText("kwbackup"));

    const auto asked = Clock::now();
    InstallationLocks locks;
    InstallationFileSet set;
    if (auto s = TakeLocksOfFiles(inst, locks, set, patience); !s)
        return platform::Error{s.message()};
    const auto had = Clock::now();
    manifest.time = TimeText(platform::MakeSystemClock()->Now(), "%04d-%02d-%02d %02d:%02d:%02d");
    for (const InstallationFile& f : set.files) {
        if (!f.present) {
            facts.missing.push_back(f.Member());
            continue;
        }
        auto bytes = ReadWhole(f.path);
        if (!bytes) return platform::Error{bytes.message()};
        ArchiveMember m;
        m.name = f.Member();
        m.bytes = std::move(*bytes);
        members.push_back(std::move(m));
    }
    locks.Release();
    const auto released = Clock::now();
    facts.lockWait = std::chrono::duration_cast<std::chrono::microseconds>(had - asked);
    facts.lockHeld =
        std::chrono::duration_cast<std::chrono::microseconds>(released - locks.HeldSince());

    for (const InstallationFile& f : set.files)
        manifest.driveIsFolder[f.drive] = DriveIsInstallationFolder(inst, f.drive);
    for (std::size_t i = 1; i < members.size(); ++i) {
        const ArchiveMember& m = members[i];
        manifest.files.push_back({m.name, m.bytes.size(), base::Sha256Hex(m.bytes)});
        facts.bytes += m.bytes.size();
    }
    facts.files = static_cast<int>(manifest.files.size());
    members[0].bytes = ManifestText(manifest);
    if (auto s = WriteArchive(archivePath, members, static_cast<long long>(std::time(nullptr))); !s)
        return platform::Error{s.message()};
    struct stat info {};
    if (::stat(archivePath.c_str(), &info) == 0)
        facts.archiveBytes = static_cast<unsigned long long>(info.st_size);
    return facts;
}

}  // namespace kw::kwbackup
