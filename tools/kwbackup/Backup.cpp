#include "tools/kwbackup/Backup.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "base/CommandLine.h"
#include "base/Sha256.h"
#include "platform/Clock.h"
#include "platform/FileIdentity.h"
#include "platform/StopSignals.h"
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

// Each file of the set as it is now.
std::vector<platform::FileIdentity> Identities(const InstallationFileSet& set) {
    std::vector<platform::FileIdentity> ids;
    for (const InstallationFile& f : set.files) ids.push_back(platform::IdentityOf(f.path));
    return ids;
}

// An index with one of its two files away: a rebuild putting a new pair in
// place (its steps have the header away for a moment).
bool HalfAnIndex(const InstallationFileSet& set) {
    for (const IndexFiles& index : set.indexes) {
        bool node = false, map = false;
        for (const InstallationFile& f : set.files) {
            if (f.path == index.node) node = f.present;
            if (f.path == index.map) map = f.present;
        }
        if (node != map) return true;
    }
    return false;
}

// One copy of the installation under its locks, or why there is none yet.
enum class Copy { Done, Again, Failed };

// Takes the locks of the files, then reads again which files there are and
// how their names are spelled (a rebuild may have had a file away a moment
// before, or the billing-center files may just have been built: then the
// locks are taken again for what is there now), reads every file into
// memory, and makes sure no file was put in place of another meanwhile (a
// rename is not a write that a lock keeps out). The locks are given back at
// the end.
Copy CopyUnderLocks(const installation::Installation& inst, InstallationFileSet& wanted,
                    bool halfIndexIsBusy, std::chrono::milliseconds patience,
                    std::vector<ArchiveMember>& copied, InstallationFileSet& set,
                    BackupFacts& facts, std::string& why) {
    InstallationLocks locks;
    if (auto s = locks.Take(wanted, patience); !s) {
        why = s.message();
        return Copy::Failed;
    }
    set = FilesOfInstallation(inst);
    if (!SameLocks(set, wanted)) {
        wanted = set;
        why = "the installation's files changed while it was locked";
        return Copy::Again;
    }
    if (halfIndexIsBusy && HalfAnIndex(set)) {
        why = "an index was being put in place";
        return Copy::Again;
    }
    const auto before = Identities(set);
    copied.clear();
    facts.missing.clear();
    for (const InstallationFile& f : set.files) {
        if (!f.present) {
            facts.missing.push_back(f.Member());
            continue;
        }
        auto bytes = ReadWhole(f.path);
        if (!bytes) {
            why = bytes.message();
            return Copy::Failed;
        }
        ArchiveMember m;
        m.name = f.Member();
        m.bytes = std::move(*bytes);
        copied.push_back(std::move(m));
    }
    const bool same = Identities(set) == before;
    locks.Release();
    facts.lockHeld =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - locks.HeldSince());
    if (!same) {
        why = "a file was put in place of another during the copy";
        return Copy::Again;
    }
    return Copy::Done;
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

    // A copy that something got in the way of is taken again, a little
    // later; an index still half there after a while is copied as it is
    // (the check of the archive then says so).
    constexpr int kHalfIndexAttempts = 20;
    constexpr int kAttempts = 40;
    constexpr auto kPause = std::chrono::milliseconds(50);
    const auto asked = Clock::now();
    InstallationFileSet wanted = FilesOfInstallation(inst);
    InstallationFileSet set;
    std::vector<ArchiveMember> copied;
    for (int attempt = 1;; ++attempt) {
        std::string why;
        const Copy copy = CopyUnderLocks(inst, wanted, attempt <= kHalfIndexAttempts, patience,
                                         copied, set, facts, why);
        if (copy == Copy::Done) break;
        if (copy == Copy::Failed || attempt == kAttempts || platform::StopSignal() != 0)
            return platform::Error{why};
        std::this_thread::sleep_for(kPause);
    }
    facts.lockWait = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked) -
                     facts.lockHeld;
    manifest.time = TimeText(platform::MakeSystemClock()->Now(), "%04d-%02d-%02d %02d:%02d:%02d");
    for (ArchiveMember& m : copied) members.push_back(std::move(m));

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
