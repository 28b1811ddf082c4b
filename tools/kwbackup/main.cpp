// kwbackup: a backup of the installation in the current folder that the shop
// can trust, taken while the workstations work; kwbackup --verify: whether a
// backup can be trusted (see kwbackup(1)).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "data/FileTable.h"
#include "platform/Settings.h"
#include "platform/StopSignals.h"
#include "tools/installation/Installation.h"
#include "tools/kwbackup/ArchiveVerify.h"
#include "tools/kwbackup/Backup.h"

namespace {

using namespace kw;

// These three values are the exit statuses that kHelp describes; a change here needs the same
// change in its text.
constexpr int kExitSound = 0;
constexpr int kExitUnsound = 1;
constexpr int kExitCannotRun = 2;

// A writer's command holds its lock for milliseconds, a rebuild for longer;
// past this the backup gives up rather than wait on.
constexpr auto kLockPatience = std::chrono::minutes(5);

// Printed for a help request and, through UsageText, after wrong arguments. The two usage lines
// match the argument forms Run accepts, apart from the bare call, which the brackets cover.
const base::ProgramHelp kHelp{
    "kwbackup", "kwbackup [--output FILE]\n       kwbackup --verify FILE",
    "Writes a backup of the installation in the current folder: one archive (a tar,\n"
    "compressed with zstd, else gzip) of its configuration files, key tables, data\n"
    "files and indexes, and a manifest of each file's size and SHA-256. The files\n"
    "are copied while every lock that writers respect is held, all at once, so the\n"
    "archive holds one moment at which no command was half done; the workstations\n"
    "wait for the time of the copy only. The archive is then unpacked into a\n"
    "temporary folder and checked as kwcheck checks an installation.\n"
    "  --output FILE  the archive (default kw-backup-DATE-TIME.tar.zst here)\n"
    "  --verify FILE  checks an archive: sizes and sums, then the installation\n"
    "Settings: KW_DRIVE_<L> (the drives, as for the programs), TMPDIR.\n",
    "  0  the backup was written and is sound (--verify: the archive is sound)\n"
    "  1  it is not sound (each finding listed, the file named)\n"
    "  2  no backup here (not an installation, locks not had, a write failed),\n"
    "     the archive cannot be read, or bad usage\n"};

// A path that does not fit in 4096 bytes, or a folder that cannot be named, gives ".", which still
// means the current folder.
std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : ".";
}

// Cuts to one decimal and does not round: 1278 microseconds give 1278 / 1000 = 1 and 1278 / 100 %
// 10 = 2, so "1.2 ms".
std::string Milliseconds(std::chrono::microseconds t) {
    const long long us = t.count();
    return std::to_string(us / 1000) + "." + std::to_string(us / 100 % 10) + " ms";
}

// The verdict of an archive, said on the standard output (and the error).
int Report(const std::string& path, const kwbackup::Verification& v) {
    // An unreadable archive goes to the error output with status 2, since nothing could be judged.
    // An unsound one is a result: its findings and their count go to the standard output, with
    // status 1. Only the sound case leaves the switch and reaches the line below it.
    switch (v.verdict) {
        case kwbackup::Verdict::Unreadable:
            std::cerr << "kwbackup: " << v.unreadable << "\n";
            return kExitCannotRun;
        case kwbackup::Verdict::Unsound:
            std::cout << kwbackup::FindingLines(v.findings);
            std::cout << path << ": not sound, " << v.findings.list.size()
                      << (v.findings.list.size() == 1 ? " finding\n" : " findings\n");
            return kExitUnsound;
        case kwbackup::Verdict::Sound:
            break;
    }
    std::cout << path << ": sound, " << v.contents.files.size() << " files of "
              << v.contents.manifest.time << " (" << v.contents.manifest.version << ")\n";
    return kExitSound;
}

// Opens the folder as an installation, takes the backup, then verifies the archive just written.
// The exit status is that of the verification, so a backup that was written can still end with 1.
int Backup(const std::string& output) {
    const std::string folder = CurrentDirectory();
    auto inst = installation::Installation::Open(platform::Settings::FromEnvironment(), folder);
    if (!inst) {
        std::cerr << "kwbackup: " << folder << " is not an installation folder: " << inst.message()
                  << "\n";
        return kExitCannotRun;
    }
    // An empty name stands for "no --output given"; Run never passes on an empty name typed by the
    // user.
    const std::string path = output.empty() ? kwbackup::DefaultArchiveName() : output;
    auto facts = kwbackup::TakeBackup(*inst, path, kLockPatience);
    if (!facts) {
        std::cerr << "kwbackup: no backup written: " << facts.message() << "\n";
        return kExitCannotRun;
    }
    // A missing file is only told here; it does not change the exit status by itself.
    for (const std::string& m : facts->missing)
        std::cout << m << ": named by the installation but not there; not in the backup\n";
    std::cout << path << ": " << facts->files << " files, " << facts->bytes << " bytes, archive "
              << facts->archiveBytes << " bytes; locks had after " << Milliseconds(facts->lockWait)
              << ", held " << Milliseconds(facts->lockHeld) << "\n";
    // The archive is judged from its path, by the same call and report as --verify uses, so both
    // ways give the same verdict and wording.
    return Report(path, kwbackup::VerifyArchive(path));
}

// Accepts exactly three forms: no arguments, --output with a name, --verify with a name. An empty
// name, a further argument or both options together fall through to the usage text and status 2.
int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Backup("");
    if (args.size() == 2 && args[0] == "--output" && !args[1].empty()) return Backup(args[1]);
    if (args.size() == 2 && args[0] == "--verify" && !args[1].empty())
        return Report(args[1], kwbackup::VerifyArchive(args[1]));
    std::cerr << "kwbackup: unexpected arguments\n" << base::UsageText(kHelp);
    return kExitCannotRun;
}

}  // namespace

int main(int argc, char** argv) {
    // Help and version are answered before the signal handling is set up and before the folder is
    // looked at, so they work outside an installation too.
    if (auto answered = base::AnswerHelpOrVersion(argc, argv, kHelp, std::cout)) return *answered;
    // A stop signal ends the backup at its next step: no archive left half
    // written, the temporary folder removed, the locks given back.
    const platform::StopSignals stopSignals;
    // stopSignals has to be alive before this call and until it returns, because the work inside
    // relies on it.
    const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
    // A stop signal overrides whatever Run returned, in the shell's convention of 128 plus the
    // number: SIGTERM, 15, gives 143.
    return platform::StopSignal() != 0 ? 128 + platform::StopSignal() : status;
}
