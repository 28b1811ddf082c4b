#pragma once
// Shared fixture of the customer report tests: the program's start-up and a
// session on a temporary installation, with a fixed clock, a key script and a
// headless display that keeps every snapshot (the <SNAP> tokens of the
// script and the last screen of the run) with the bells rung before it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cusrep/CusrepSession.h"
#include "frame/ProgramRunner.h"
#include "frame/SmallInstallation.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/KeySource.h"
#include "screen/Video.h"
#include "support/TempDir.h"

namespace kw::cusrep::testing {

// One recorded page: the cells, the cursor and the bells rung since the
// previous snapshot.
struct Snap {
    platform::ScreenImage image;
    int bells = 0;

    std::uint8_t Char(int row, int col) const {
        return image
            .cells[static_cast<std::size_t>(((row - 1) * platform::kScreenCols + col - 1) * 2)];
    }
    std::uint8_t AttrByte(int row, int col) const {
        return image
            .cells[static_cast<std::size_t>(((row - 1) * platform::kScreenCols + col - 1) * 2 + 1)];
    }
    // The attribute code 0-9 of a cell, -1 for a byte outside the table.
    int Attr(int row, int col) const {
        for (int code = 0; code <= 9; ++code) {
            if (screen::AttributeByte(code) == AttrByte(row, col)) return code;
        }
        return -1;
    }
    // The 80 character bytes of a row.
    std::string Row(int row) const {
        std::string text;
        for (int col = 1; col <= platform::kScreenCols; ++col)
            text += static_cast<char>(Char(row, col));
        return text;
    }
    std::string Text(int row, int col, int count) const {
        return Row(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(count));
    }
    // The text at (row, col) as long as `like`, to compare with it.
    std::string At(int row, int col, const std::string& like) const {
        return Text(row, col, static_cast<int>(like.size()));
    }
    // count cells from (row, col) all in attribute code attr.
    bool AttrsAre(int row, int col, int count, int attr) const {
        for (int c = col; c < col + count; ++c) {
            if (Attr(row, c) != attr) return false;
        }
        return true;
    }
    bool RowBlank(int row) const { return Row(row).find_first_not_of(' ') == std::string::npos; }
};

// A display that shows nothing and keeps every snapshot in memory.
class SnapDisplay : public platform::Display {
  public:
    explicit SnapDisplay(std::vector<Snap>& snaps) : snaps_(snaps) {}
    void Present(const platform::ScreenImage&) override {}
    void Bell() override { ++bells_; }
    void Snapshot(const platform::ScreenImage& image) override {
        snaps_.push_back({image, bells_});
        bells_ = 0;
    }
    void Restore() override {}

  private:
    std::vector<Snap>& snaps_;
    int bells_ = 0;
};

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
        frame::ProgramEnvironment env;
        env.settings.station = station;
        env.workingDir = dir.Path();
        env.clock = platform::MakeFixedClock(clock);
        env.display = std::make_unique<SnapDisplay>(snaps);
        env.keys = platform::MakeScriptKeySource(script);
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
