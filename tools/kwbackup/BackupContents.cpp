/*
 * Turns archive members into a list of files that match the manifest, and writes, removes or
 * checks the installation those files make. ReadContents comes first: the other functions work
 * from the manifest and the pointers it fills in, so the members must outlive its result.
 * DriveFolder alone decides where a drive's files go, which keeps writing, removing and the
 * settings for the check on the same paths.
 */
#include "tools/kwbackup/BackupContents.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "base/Sha256.h"
#include "platform/SharedFiles.h"
#include "platform/StopSignals.h"
#include "tools/installation/Installation.h"
#include "tools/kwcheck/ConfigCheck.h"
#include "tools/kwcheck/IndexCheck.h"

namespace kw::kwbackup {
namespace {

platform::Status WriteWhole(const std::string& path, const std::string& bytes, bool sync) {
    // O_EXCL refuses a name that already exists and O_NOFOLLOW a link in the last part of the
    // path, so the bytes never land in a file that was there before.
    const int fd =
        platform::OpenShared(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (fd < 0) return platform::Status::Fail("cannot make " + path + ": " + std::strerror(errno));
    std::size_t done = 0;
    // write may take fewer bytes than asked: of 10 bytes with 4 written, the next call gets the
    // remaining 6. A call interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk. The text is
            // fetched before close, which may change errno.
            const std::string why = std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return platform::Status::Fail("cannot write " + path + ": " + why);
        }
        done += static_cast<std::size_t>(n);
    }
    if ((sync && ::fsync(fd) != 0) || ::close(fd) != 0)
        return platform::Status::Fail("cannot write " + path + ": " + std::strerror(errno));
    return platform::Status::Ok();
}

// Syncing a file does not by itself put its name on the disk; the folder has to be synced for
// that. A failure here is not reported.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

BackupContents ReadContents(const std::vector<ArchiveMember>& members,
                            kwcheck::Findings& findings) {
    BackupContents contents;
    const ArchiveMember* manifestMember = nullptr;
    std::map<std::string, const ArchiveMember*> byName;
    for (const ArchiveMember& m : members) {
        if (!m.regular) {
            findings.Add(m.name, m.linkTarget.empty() ? "is not a plain file"
                                                      : "is a link (to " + m.linkTarget + ")");
            continue;
        }
        if (m.name == kManifestMember) {
            // Of two manifests the later one is parsed; the finding about the first pair remains.
            if (manifestMember) findings.Add(m.name, "is in the archive twice");
            manifestMember = &m;
            continue;
        }
        if (!MemberInLayout(m.name)) {
            findings.Add(m.name,
                         "is outside the layout of a backup (a drive letter, then a file name)");
            continue;
        }
        // emplace keeps the first member of a name, so a second one is reported but never compared
        // with the manifest.
        if (!byName.emplace(m.name, &m).second) findings.Add(m.name, "is in the archive twice");
    }
    if (!manifestMember) {
        findings.Add(kManifestMember, "is missing: the archive is no backup");
        return contents;
    }
    auto parsed = ParseManifest(manifestMember->bytes);
    if (!parsed) {
        findings.Add(kManifestMember, parsed.message());
        return contents;
    }
    contents.manifest = std::move(*parsed);
    std::set<std::string> listed;
    for (const ManifestFile& f : contents.manifest.files) {
        listed.insert(f.member);
        auto it = byName.find(f.member);
        if (it == byName.end()) {
            findings.Add(f.member, "is listed in the manifest but missing from the archive");
            continue;
        }
        const std::string& bytes = it->second->bytes;
        // The size goes first because it is cheap and gives a clearer message; the sum is worked
        // out only for bytes of the right length.
        if (bytes.size() != f.size) {
            findings.Add(f.member, "holds " + std::to_string(bytes.size()) +
                                       " bytes; the manifest says " + std::to_string(f.size));
        } else if (base::Sha256Hex(bytes) != f.sha256) {
            findings.Add(f.member, "does not match its SHA-256 in the manifest (it was changed)");
        } else {
            // Only members that pass both tests get here, so WriteFiles is never handed one that
            // differs from the manifest.
            contents.files.push_back(it->second);
        }
    }
    // The reverse direction: members in the layout that no manifest entry named.
    for (const auto& [name, member] : byName)
        if (listed.count(name) == 0) findings.Add(name, "is not listed in the manifest");
    findings.checked.push_back(std::to_string(contents.files.size()) +
                               " files: sizes and SHA-256 sums");
    return contents;
}

std::string DriveFolder(const Manifest& manifest, const std::string& folder, char drive) {
    auto it = manifest.driveIsFolder.find(drive);
    // A drive the manifest does not know is treated like the installation folder. With folder /r,
    // a D marked false gives /r/D, while a D marked true or absent gives /r.
    if (it == manifest.driveIsFolder.end() || it->second) return folder;
    return folder + "/" + std::string(1, drive);
}

platform::Settings SettingsFor(const Manifest& manifest, const std::string& folder) {
    platform::Settings settings = platform::Settings::FromEnvironment();
    // Drive mappings from the environment are dropped, as they could lead the check to files
    // outside this folder.
    settings.drives.clear();
    for (const auto& [drive, here] : manifest.driveIsFolder)
        if (!here) settings.drives[drive] = DriveFolder(manifest, folder, drive);
    return settings;
}

platform::Status WriteFiles(const BackupContents& contents, const std::string& folder, bool sync) {
    // Starts with folder itself, which must already exist, so drives that share it make no
    // directory. The same set later tells which folders to sync.
    std::set<std::string> folders{folder};
    for (const auto& [drive, here] : contents.manifest.driveIsFolder) {
        const std::string dir = DriveFolder(contents.manifest, folder, drive);
        if (folders.insert(dir).second)
            if (auto s = platform::MakeSharedDirectory(dir); !s) return s;
    }
    for (const ArchiveMember* m : contents.files) {
        // Files written so far stay behind on a stop or a failure; RemoveFiles clears them.
        if (platform::StopSignal() != 0) return platform::Status::Fail("stopped");
        // In a member name the first character is the drive letter and the file name begins at the
        // third.
        const std::string dir = DriveFolder(contents.manifest, folder, m->name[0]);
        if (auto s = WriteWhole(dir + "/" + m->name.substr(2), m->bytes, sync); !s) return s;
    }
    // Folders are synced last, when every new name is in them.
    if (sync)
        for (const std::string& dir : folders) SyncFolder(dir);
    return platform::Status::Ok();
}

// Goes through all files of the backup, written or not, and ignores names that are not there.
// rmdir removes only empty folders, so a drive folder that holds anything else stays, and so does
// the installation folder.
void RemoveFiles(const BackupContents& contents, const std::string& folder) {
    for (const ArchiveMember* m : contents.files) {
        const std::string path =
            DriveFolder(contents.manifest, folder, m->name[0]) + "/" + m->name.substr(2);
        ::unlink(path.c_str());
    }
    for (const auto& [drive, here] : contents.manifest.driveIsFolder)
        if (!here) ::rmdir(DriveFolder(contents.manifest, folder, drive).c_str());
}

void CheckInstallation(const Manifest& manifest, const std::string& folder,
                       kwcheck::Findings& findings) {
    auto inst = installation::Installation::Open(SettingsFor(manifest, folder), folder);
    // An installation that cannot be opened is a finding against the file table, and the two
    // checks that need it open are skipped.
    if (!inst) {
        findings.Add(data::kFileTableName, inst.message());
        return;
    }
    kwcheck::CheckConfiguration(*inst, findings);
    kwcheck::CheckIndexes(*inst, findings);
}

}  // namespace kw::kwbackup
