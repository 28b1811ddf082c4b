// kwidx: checks an index or lists its keys.
//   kwidx check FILE.IDX         exit 0 when the index is sound, 1 when not
//   kwidx dump FILE.IDX [KEYNO]  key number, key and record of every entry in order
//   kwidx rebuild FILE.IDX       a damaged index made anew from its data file
//   kwidx recover FILE.IDX [--discard]  puts back a command cut short (Recover.h)
// Exit 2 when a file cannot be opened or the usage is wrong.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/CommandLine.h"
#include "indexkit/IndexKitCheck.h"
#include "tools/kwidx/IndexFiles.h"
#include "tools/kwidx/IndexRebuild.h"
#include "tools/kwidx/Recover.h"

namespace {

// One set of texts serves both the help answer and the usage message. Its last part states the
// exit codes in words, so a change to the codes returned below has to be made here as well.
const kw::base::ProgramHelp kHelp{
    "kwidx",
    "kwidx check FILE.IDX\n       kwidx dump FILE.IDX [KEYNO]\n       kwidx rebuild FILE.IDX\n"
    "       kwidx recover FILE.IDX [--discard]",
    "Works on a B-tree index: the node file FILE.IDX and the header file beside\n"
    "it, both names matched without regard to case.\n"
    "  check    verifies entry order, node links, counts, the free node chain, the\n"
    "           free-record stack and the closing entry\n"
    "  dump     lists key number, key and record of every entry in order (of key\n"
    "           number KEYNO only when given)\n"
    "  rebuild  makes a damaged index anew from its data file\n"
    "  recover  puts the index back as it was before a command that was cut short\n"
    "           (--discard: drops a journal that no longer matches the files)\n",
    "  0  the index is sound (rebuild: rebuilt; recover: put back or nothing to do)\n"
    "  1  the index is unsound (recover: the journal no longer matches)\n"
    "  2  a file cannot be opened, a rebuild was refused or failed, or bad usage\n"};

constexpr int kUnsound = 1;
constexpr int kCannotOpen = 2;

// Prints to standard error and hands back the exit code, so that main can end with "return
// Usage()" wherever the arguments do not fit.
int Usage() {
    std::cerr << kw::base::UsageText(kHelp);
    return kw::base::kExitBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the argument count is tested, since a request for help alone has fewer than
    // three arguments.
    if (auto answered = kw::base::AnswerHelpOrVersion(argc, argv, kHelp, std::cout))
        return *answered;
    // From here on argv[2] exists, and argv + 3 is at most the end of the list, which gives
    // recover an empty option list when only the file is named.
    if (argc < 3) return Usage();
    std::string what = argv[1];
    // Sent off before the index files are looked for, so a rebuild is not stopped here when they
    // cannot be opened. It receives the name as typed, because RebuildCommand finds the files
    // itself.
    if (what == "rebuild") return kw::kwidx::RebuildCommand({argv + 2, argv + argc});
    std::string nodePath = argv[2];
    auto files = kw::kwidx::OpenableIndexFiles(nodePath);
    if (!files) {
        std::cerr << "kwidx: " << files.message() << "\n";
        return kCannotOpen;
    }
    // Handled before CheckIndex, so the journal is dealt with first and a damaged index does not
    // stand in the way.
    if (what == "recover")
        return kw::kwidx::Recover(files->nodePath, files->mapPath, {argv + 3, argv + argc});
    // One report serves both check and dump: check prints its problems and counts, dump its
    // entries.
    kw::indexkit::IndexCheckReport report =
        kw::indexkit::CheckIndex(files->nodePath, files->mapPath);
    if (what == "check" && argc == 3) {
        for (const std::string& p : report.problems) std::cout << nodePath << ": " << p << "\n";
        if (!report.Sound()) return kUnsound;
        std::cout << nodePath << ": sound: " << report.entries.size() << " entries under "
                  << report.header.keyNumbers << " key numbers, depth " << report.depth << ", "
                  << report.treeNodes << " tree nodes, " << report.freeNodes << " free nodes, "
                  << report.freeRecords.size() << " free records, highest record "
                  << report.header.highestRecord << "\n";
        return 0;
    }
    if (what == "dump" && (argc == 3 || argc == 4)) {
        // 0 stands for every key number; the lower limit of 1 passed to OptionNumber keeps it from
        // clashing with a number the user gives.
        int keyNo = 0;
        if (argc == 4) {
            auto given = kw::base::OptionNumber("KEYNO", argv[3], 1, 255);
            if (!given) {
                std::cerr << "kwidx: " << given.message() << "\n";
                return Usage();
            }
            keyNo = static_cast<int>(*given);
        }
        // Without key numbers in the header there is nothing to list, so only the problems are
        // shown and the index counts as unsound.
        if (report.header.keyNumbers == 0) {
            for (const std::string& p : report.problems) std::cerr << nodePath << ": " << p << "\n";
            return kUnsound;
        }
        // A KEYNO that no entry carries gives an empty list, not an error.
        for (const kw::indexkit::IndexEntry& e : report.entries) {
            if (keyNo != 0 && e.keyNo != keyNo) continue;
            std::cout << e.keyNo << "\t" << kw::indexkit::KeyText(e, report.header.keyType) << "\t"
                      << e.record << "\n";
        }
        // The entries of an unsound index are still listed. The problems go to standard error,
        // unlike those of check, so that they do not mix with the list, and the exit status tells
        // the two cases apart.
        for (const std::string& p : report.problems) std::cerr << nodePath << ": " << p << "\n";
        return report.Sound() ? 0 : kUnsound;
    }
    // Reached by an unknown subcommand and also by a known one with too many arguments, such as
    // check with a KEYNO.
    return Usage();
}
