#include <gtest/gtest.h>

#include <string>

#include "screen/LockWaitMessage.h"
#include "screen/Messages.h"
#include "screen/ScreenFixture.h"

namespace kw::screen {
namespace {

// The message line says that the workstation waits, at once on the screen
// (no key is read meanwhile), and comes back as it was when the wait is over.
TEST(LockWaitMessageTest, SaysItWaitsAndPutsTheLineBack) {
    testing::ScreenFixture f;
    f.s.workstationNumber = " 3";
    ShowMessage(f.s, "Updating Balances...Please Stand By");
    const std::string before = f.s.video.RowText(25);
    LockWaitMessage message(f.s);

    message.Waiting();
    const std::string waiting = f.s.video.RowText(25);
    EXPECT_EQ(waiting.substr(0, std::string(kLockWaitText).size()), kLockWaitText);
    ASSERT_FALSE(f.display.presented.empty());
    const auto& shown = f.display.presented.back();
    EXPECT_EQ(static_cast<char>(shown.cells[24 * 160]), kLockWaitText[0]) << "shown at once";

    message.WaitOver();
    EXPECT_EQ(f.s.video.RowText(25), before);
    EXPECT_EQ(static_cast<char>(f.display.presented.back().cells[24 * 160]), 'U');
    message.WaitOver();  // a second end changes nothing
    EXPECT_EQ(f.s.video.RowText(25), before);
}

}  // namespace
}  // namespace kw::screen
