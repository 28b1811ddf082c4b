#pragma once
// Shared fixture of the customer report tests: the program's start-up and a
// session on a temporary installation, with a fixed clock, a key script and a
// headless display that keeps every snapshot (the <SNAP> tokens of the
// script and the last screen of the run) with the bells rung before it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cusrep/CusrepSession.h"
#include "frame/ProgramRunner.h"
#include "frame/SmallInstallation.h"
#include "support/TempDir.h"
#include "support/TestInstallation.h"

namespace kw::cusrep::testing {

using test::Snap;
using test::SnapDisplay;

// One run of the customer report program: the installation is written when
// the fixture is made (tests may add or replace files in dir before Run),
// the clock reads 1995-01-31 14:05 unless set.
class CusrepFixture : public ::testing::Test {
  protected:
    CusrepFixture() { test::WriteSmallInstallation(dir); }

    // Runs the start-up, then part on a session, with keys from the script
    // (key-script tokens: "1 <TAB> <ESC> <SNAP>" ...). The session stays for
    // the test to look at afterwards.
    frame::ProgramOutcome Run(const std::string& script,
                              const std::function<void(CusrepSession&)>& part) {
        frame::ProgramEnvironment env = test::SnapEnvironment(dir, clock, snaps, script);
        env.settings.station = station;
        session.reset();
        ctx = std::make_unique<frame::ProgramContext>(std::move(env));
        session = std::make_unique<CusrepSession>(*ctx);
        return frame::RunProgramIn(*ctx, frame::CusrepProfile(),
                                   [&](frame::ProgramContext&) { part(*session); });
    }

    // The snapshot taken by the n-th <SNAP> of the script (from 0); the last
    // snapshot of the run is Last().
    const Snap& SnapAt(std::size_t n) const {
        static const Snap none;
        EXPECT_LT(n, snaps.size()) << "no snapshot " << n;
        return n < snaps.size() ? snaps[n] : none;
    }
    const Snap& Last() const { return SnapAt(snaps.empty() ? 0 : snaps.size() - 1); }

    test::TempDir dir;
    platform::DateTime clock{1995, 1, 31, 14, 5, 0};
    std::optional<int> station;
    std::vector<Snap> snaps;
    std::unique_ptr<frame::ProgramContext> ctx;
    std::unique_ptr<CusrepSession> session;
};

}  // namespace kw::cusrep::testing
