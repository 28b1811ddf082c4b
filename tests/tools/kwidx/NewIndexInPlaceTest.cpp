// The steps that put a rebuilt index in place: their order with and without
// KW_SYNC=1, and that wherever they stop (a killed process, or a power loss
// that keeps any of the steps since the last folder sync) the folder holds
// the old pair, the new pair or a node file without its header, never a
// header beside a node file it does not belong to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/DosFileSystem.h"
#include "support/StepsAfterAStop.h"
#include "support/TempDir.h"
#include "tools/kwidx/NewIndexInPlace.h"

namespace kw::kwidx {
namespace {

using platform::FileStep;

const IndexPairNames kNames{"R:KWC1.IDX", "R:KWC1.MAP", "R:~KWC1.IDX", "R:~KWC1.MAP"};

std::string Words(const std::vector<FileStep>& steps) {
    std::string out;
    for (const FileStep& s : steps) {
        if (!out.empty()) out += " ";
        switch (s.kind) {
            case FileStep::Kind::Remove:
                out += "rm " + s.from;
                break;
            case FileStep::Kind::Rename:
                out += "mv " + s.from + " " + s.to;
                break;
            case FileStep::Kind::SyncFolder:
                out += "sync " + s.from;
                break;
        }
    }
    return out;
}

TEST(NewIndexInPlace, StepsInOrderWithFolderSyncsOnlyUnderSync) {
    const struct {
        bool sync;
        const char* steps;
    } cases[] = {
        {false, "rm R:KWC1.MAP mv R:~KWC1.IDX R:KWC1.IDX mv R:~KWC1.MAP R:KWC1.MAP"},
        {true,
         "rm R:KWC1.MAP sync R:KWC1.MAP mv R:~KWC1.IDX R:KWC1.IDX sync R:KWC1.IDX "
         "mv R:~KWC1.MAP R:KWC1.MAP sync R:KWC1.MAP"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Words(NewIndexInPlaceSteps(kNames, c.sync)), c.steps) << "sync " << c.sync;
    }
}

TEST(NewIndexInPlace, NeverANewHeaderBesideTheOldNodeFileWhereverTheStepsStop) {
    test::TempDir dir;
    const platform::DosFileSystem fs({{'R', dir.Path()}}, dir.Path());
    const char* names[] = {"KWC1.IDX", "KWC1.MAP"};
    const char* temps[] = {"~KWC1.IDX", "~KWC1.MAP"};
    const std::string oldPair[] = {"old nodes", "old header"};
    const std::string newPair[] = {"new nodes", "new header"};

    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "KW_SYNC=1, a power loss" : "no sync, a killed process");
        const std::vector<FileStep> steps = NewIndexInPlaceSteps(kNames, sync);
        test::ForEachStepsKeptAfterAStop(
            steps, sync, [&](std::size_t done, const std::vector<bool>& kept) {
                for (int i = 0; i < 2; ++i) {
                    dir.Write(names[i], oldPair[i]);
                    dir.Write(temps[i], newPair[i]);
                }
                for (std::size_t k = 0; k < done; ++k) {
                    if (kept[k]) {
                        ASSERT_TRUE(platform::RunFileStep(fs, steps[k]));
                    }
                }
                auto of = [&](int i) -> std::string {
                    if (!dir.Exists(names[i])) return "none";
                    const std::string bytes = dir.Read(names[i]);
                    return bytes == oldPair[i] ? "old" : bytes == newPair[i] ? "new" : "other";
                };
                const std::string node = of(0), map = of(1);
                // The node file never goes missing: a workstation opening
                // the index meanwhile waits for the lock instead of failing.
                EXPECT_NE(node, "none");
                if (map != "none") {
                    EXPECT_EQ(node, map);
                }
                if (done == steps.size() && std::count(kept.begin(), kept.end(), false) == 0) {
                    EXPECT_EQ(node + " " + map, "new new");
                }
            });
    }
}

}  // namespace
}  // namespace kw::kwidx
