// kwrestore: a backup written back as an installation, into an empty folder
// only, then checked as kwcheck checks an installation (see kwrestore(1)).
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "platform/SharedFiles.h"
#include "platform/StopSignals.h"
#include "tools/kwbackup/ArchiveVerify.h"

namespace {

using namespace kw;
namespace fs = std::filesystem;

// These must agree with the statuses listed in the help text below. A restore broken off by a
// signal ends with a further status, worked out in Restore.
constexpr int kExitSound = 0;
constexpr int kExitUnsound = 1;
constexpr int kExitCannotRun = 2;

const base::ProgramHelp kHelp{
    "kwrestore", "kwrestore FILE DIR",
    "Writes the backup FILE (made by kwbackup) into the folder DIR as an\n"
    "installation: DIR must be empty (it is made when missing). The archive is\n"
    "checked first (every file's size and SHA-256, plain files under a drive letter\n"
    "only: no absolute path, no \"..\", no link); nothing is written unless it is\n"
    "whole. The files are made group-readable and -writable, like everything the\n"
    "programs make. A drive that was not the installation folder gets a folder of\n"
    "its own in DIR, named by its letter (map it with KW_DRIVE_<L>). The restored\n"
    "installation is then checked as kwcheck checks one.\n",
    "  0  restored, and the installation is sound\n"
    "  1  the archive is not sound (nothing written), or the restored\n"
    "     installation is not (each finding listed)\n"
    "  2  DIR is not an empty folder (nothing written), the archive cannot be\n"
    "     read, a write failed, or bad usage\n"};

// Why DIR cannot take a restore ("" when it can): it must be an empty folder,
// or not be there yet.
std::string RefusalOf(const std::string& dir) {
    // The link itself is examined, not its target, so a symbolic link to an empty folder is
    // refused as not a folder. A folder that cannot be listed is refused as not empty.
    std::error_code ec;
    const auto status = fs::symlink_status(dir, ec);
    if (ec || status.type() == fs::file_type::not_found) return "";
    if (status.type() != fs::file_type::directory) return dir + " is not a folder";
    if (!fs::is_empty(dir, ec) || ec) return dir + " is not empty";
    return "";
}

// Nothing is created until the folder has been accepted and the archive verified. The files are
// then written, and removed again if that fails, and last the result is checked as an
// installation. The contents found by the verification serve the writing, the removal and the
// check alike.
int Restore(const std::string& archive, const std::string& dir) {
    if (const std::string refused = RefusalOf(dir); !refused.empty()) {
        std::cerr << "kwrestore: " << refused << ": nothing restored\n";
        return kExitCannotRun;
    }
    kwbackup::Verification v = kwbackup::VerifyArchive(archive, false);
    if (v.verdict == kwbackup::Verdict::Unreadable) {
        std::cerr << "kwrestore: " << v.unreadable << "\n";
        return kExitCannotRun;
    }
    if (v.verdict == kwbackup::Verdict::Unsound) {
        std::cout << kwbackup::FindingLines(v.findings);
        std::cout << archive << ": not sound, nothing restored\n";
        return kExitUnsound;
    }
    std::error_code ec;
    // Noted before the folder is made, since afterwards the two cases look the same. The clean-up
    // may remove only a folder that was not there before this run.
    const bool madeHere = !fs::exists(fs::symlink_status(dir, ec));
    if (auto s = platform::MakeSharedDirectory(dir); !s) {
        std::cerr << "kwrestore: " << s.message() << "\n";
        return kExitCannotRun;
    }
    // Made again or not, the folder must still be empty: nothing is written over.
    if (const std::string refused = RefusalOf(dir); !refused.empty()) {
        std::cerr << "kwrestore: " << refused << ": nothing restored\n";
        return kExitCannotRun;
    }
    // An absolute path keeps the folder names printed below usable from any working directory. The
    // normalising is purely textual: from /home, "a/../r" becomes /home/r.
    const std::string folder = fs::absolute(dir).lexically_normal().string();
    if (auto s = kwbackup::WriteFiles(v.contents, folder, true); !s) {
        // Half an installation is no restore: what was written goes again.
        kwbackup::RemoveFiles(v.contents, folder);
        // rmdir takes only an empty folder, so one that still holds something is left standing.
        if (madeHere) ::rmdir(folder.c_str());
        std::cerr << "kwrestore: " << s.message() << "; nothing restored\n";
        // A stop by signal follows the shell's convention: signal 2 gives 130. Any other failure
        // to write gives 2.
        return platform::StopSignal() != 0 ? 128 + platform::StopSignal() : kExitCannotRun;
    }
    const kwbackup::Manifest& manifest = v.contents.manifest;
    // Only drives that were not the installation folder are listed. For a drive F, the line names
    // its folder and KW_DRIVE_F, the variable to set.
    for (const auto& [drive, here] : manifest.driveIsFolder)
        if (!here)
            std::cout << "drive " << drive << ": " << kwbackup::DriveFolder(manifest, folder, drive)
                      << " (set KW_DRIVE_" << drive << " to it)\n";
    // Findings here do not undo the restore: the files stay in place for inspection, and only the
    // closing line and the exit status tell that they are not sound. Status 1 thus covers both an
    // archive refused untouched and an installation written but faulty.
    kwcheck::Findings findings;
    kwbackup::CheckInstallation(manifest, folder, findings);
    std::cout << kwbackup::FindingLines(findings);
    std::cout << folder << ": " << v.contents.files.size() << " files restored from " << archive
              << " (" << manifest.time << "), " << (findings.Sound() ? "sound" : "not sound")
              << "\n";
    return findings.Sound() ? kExitSound : kExitUnsound;
}

}  // namespace

int main(int argc, char** argv) {
    // Help and version come before the count of arguments, as a lone --help would otherwise be
    // rejected as bad usage.
    if (auto answered = base::AnswerHelpOrVersion(argc, argv, kHelp, std::cout)) return *answered;
    // Set up before the restore starts and kept until main returns, so it covers the writing and
    // the clean-up, where Restore asks for the signal.
    const platform::StopSignals stopSignals;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A first argument starting with "-" is taken for an unknown option and refused; an archive
    // with such a name can be given as ./-name.
    if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0][0] == '-') {
        std::cerr << "kwrestore: expected FILE DIR\n" << base::UsageText(kHelp);
        return kExitCannotRun;
    }
    return Restore(args[0], args[1]);
}
