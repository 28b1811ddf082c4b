#pragma once
// Which of a run of file steps are on the disk when the run stops after
// `done` of them. A killed process keeps every step done. After a power loss
// under sync, the steps up to the last folder sync are kept and any of those
// since may each be kept or lost.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileSteps.h"

namespace kw::test {

// Calls visit(done, kept) for every stop (done = 0 .. all steps) and every
// set of steps the disk may keep then; kept[k] says whether step k is. Each
// visit runs under a trace naming the stop and what was kept.
inline void ForEachStepsKeptAfterAStop(
    const std::vector<platform::FileStep>& steps, bool powerLoss,
    const std::function<void(std::size_t done, const std::vector<bool>& kept)>& visit) {
    for (std::size_t done = 0; done <= steps.size(); ++done) {
        std::size_t firstLoose = powerLoss ? 0 : done;
        for (std::size_t k = 0; powerLoss && k < done; ++k)
            if (steps[k].kind == platform::FileStep::Kind::SyncFolder) firstLoose = k + 1;
        const std::size_t loose = done - firstLoose;
        for (unsigned mask = 0; mask < (1u << loose); ++mask) {
            std::vector<bool> kept(done, true);
            for (std::size_t k = firstLoose; k < done; ++k)
                kept[k] = ((mask >> (k - firstLoose)) & 1u) != 0;
            std::string trace = "after " + std::to_string(done) + " steps, kept";
            for (bool k : kept) trace += k ? " 1" : " 0";
            SCOPED_TRACE(trace);
            visit(done, kept);
        }
    }
}

}  // namespace kw::test
