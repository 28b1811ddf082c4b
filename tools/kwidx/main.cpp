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
#include <vector>

#include "base/CommandLine.h"
#include "indexkit/IndexKitCheck.h"
#include "tools/kwidx/IndexFiles.h"
#include "tools/kwidx/IndexRebuild.h"
#include "tools/kwidx/Recover.h"

namespace {

const kw::base::ProgramHelp kHelp{
    "kwidx",
    "kwidx check FILE.IDX\n       kwidx dump FILE.IDX [KEYNO]\n       kwidx rebuild FILE.IDX\n"
    "       kwidx recover [-d] FILE.IDX",
    "Works on a B-tree index: the node file FILE.IDX and the header file beside\n"
    "it, both names matched without regard to case.\n"
    "  check    verifies entry order, node links, counts, the free node chain, the\n"
    "           free-record stack and the closing entry\n"
    "  dump     lists key number, key and record of every entry in order (of key\n"
    "           number KEYNO only when given)\n"
    "  rebuild  makes a damaged index anew from its data file\n"
    "  recover  puts the index back as it was before a command that was cut short\n"
    "           (-d, --discard: drops a journal that no longer matches the files)\n",
    "  0  the index is sound (rebuild: rebuilt; recover: put back or nothing to do)\n"
    "  1  the index is unsound (recover: the journal no longer matches)\n"
    "  2  a file cannot be opened, a rebuild was refused or failed, or bad usage\n"};

constexpr int kUnsound = 1;
constexpr int kCannotOpen = 2;

int Usage() {
    std::cerr << kw::base::UsageText(kHelp);
    return kw::base::kExitBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
    auto read = kw::base::ReadOptions(std::vector<std::string>(argv + 1, argv + argc),
                                      {{"discard", 'd', false}});
    if (!read) {
        std::cerr << "kwidx: " << read.message() << "\n";
        return Usage();
    }
    if (auto answered = kw::base::AnswerHelpOrVersion(*read, kHelp, std::cout)) return *answered;
    const std::vector<std::string>& words = read->operands;
    const bool discard = read->Has("discard");
    if (words.size() < 2) return Usage();
    const std::string& what = words[0];
    if (discard && what != "recover") return Usage();
    if (what == "rebuild") return kw::kwidx::RebuildCommand({words.begin() + 1, words.end()});
    const std::string& nodePath = words[1];
    auto files = kw::kwidx::OpenableIndexFiles(nodePath);
    if (!files) {
        std::cerr << "kwidx: " << files.message() << "\n";
        return kCannotOpen;
    }
    if (what == "recover") {
        std::vector<std::string> rest(words.begin() + 2, words.end());
        if (discard) rest.push_back("--discard");
        return kw::kwidx::Recover(files->nodePath, files->mapPath, rest);
    }
    kw::indexkit::IndexCheckReport report =
        kw::indexkit::CheckIndex(files->nodePath, files->mapPath);
    if (what == "check" && words.size() == 2) {
        for (const std::string& p : report.problems) std::cout << nodePath << ": " << p << "\n";
        if (!report.Sound()) return kUnsound;
        std::cout << nodePath << ": sound: " << report.entries.size() << " entries under "
                  << report.header.keyNumbers << " key numbers, depth " << report.depth << ", "
                  << report.treeNodes << " tree nodes, " << report.freeNodes << " free nodes, "
                  << report.freeRecords.size() << " free records, highest record "
                  << report.header.highestRecord << "\n";
        return 0;
    }
    if (what == "dump" && (words.size() == 2 || words.size() == 3)) {
        int keyNo = 0;
        if (words.size() == 3) {
            auto given = kw::base::OptionNumber("KEYNO", words[2], 1, 255);
            if (!given) {
                std::cerr << "kwidx: " << given.message() << "\n";
                return Usage();
            }
            keyNo = static_cast<int>(*given);
        }
        if (report.header.keyNumbers == 0) {
            for (const std::string& p : report.problems) std::cerr << nodePath << ": " << p << "\n";
            return kUnsound;
        }
        for (const kw::indexkit::IndexEntry& e : report.entries) {
            if (keyNo != 0 && e.keyNo != keyNo) continue;
            std::cout << e.keyNo << "\t" << kw::indexkit::KeyText(e, report.header.keyType) << "\t"
                      << e.record << "\n";
        }
        for (const std::string& p : report.problems) std::cerr << nodePath << ": " << p << "\n";
        return report.Sound() ? 0 : kUnsound;
    }
    return Usage();
}
