// kwidx: checks an index or lists its keys.
//   kwidx check FILE.IDX         exit 0 when the index is sound, 1 when not
//   kwidx dump FILE.IDX [KEYNO]  key number, key and record of every entry in order
//   kwidx rebuild FILE.IDX       a damaged index made anew from its data file
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "indexkit/IndexKitCheck.h"
#include "platform/DosFileSystem.h"
#include "tools/kwidx/IndexRebuild.h"

namespace {

int Usage() {
    std::cerr << "usage: kwidx check FILE.IDX\n"
                 "       kwidx dump FILE.IDX [KEYNO]\n"
                 "       kwidx rebuild FILE.IDX\n";
    return 2;
}

// The header file beside the node file, its name matched in any case.
std::string MapPathFor(const std::string& nodePath) {
    std::size_t slash = nodePath.rfind('/');
    std::string dir = slash == std::string::npos ? "." : nodePath.substr(0, slash);
    std::string name = slash == std::string::npos ? nodePath : nodePath.substr(slash + 1);
    kw::platform::DosFileSystem fs({}, dir);
    return fs.Resolve(kw::indexkit::MapNameFor(name));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string what = argv[1];
    if (what == "rebuild") return kw::kwidx::RebuildCommand({argv + 2, argv + argc});
    std::string nodePath = argv[2];
    kw::indexkit::IndexCheckReport report =
        kw::indexkit::CheckIndex(nodePath, MapPathFor(nodePath));
    if (what == "check" && argc == 3) {
        for (const std::string& p : report.problems) std::cout << nodePath << ": " << p << "\n";
        if (!report.Sound()) return 1;
        std::cout << nodePath << ": sound: " << report.entries.size() << " entries under "
                  << report.header.keyNumbers << " key numbers, depth " << report.depth << ", "
                  << report.treeNodes << " tree nodes, " << report.freeNodes << " free nodes, "
                  << report.freeRecords.size() << " free records, highest record "
                  << report.header.highestRecord << "\n";
        return 0;
    }
    if (what == "dump" && (argc == 3 || argc == 4)) {
        int keyNo = argc == 4 ? std::atoi(argv[3]) : 0;
        if (report.header.keyNumbers == 0) {
            for (const std::string& p : report.problems) std::cerr << nodePath << ": " << p << "\n";
            return 1;
        }
        for (const kw::indexkit::IndexEntry& e : report.entries) {
            if (keyNo != 0 && e.keyNo != keyNo) continue;
            std::cout << e.keyNo << "\t" << kw::indexkit::KeyText(e, report.header.keyType) << "\t"
                      << e.record << "\n";
        }
        for (const std::string& p : report.problems) std::cerr << nodePath << ": " << p << "\n";
        return report.Sound() ? 0 : 1;
    }
    return Usage();
}
