/*
 * Guards the billing-center files through one lock byte, taken in two ways: a build asks for it
 * exclusively and gives up after two seconds, while other work asks for it shared and waits
 * without limit. Both calls return true only on a grant; otherwise the user has seen the reason
 * and pressed Esc by the time false comes back.
 */
#include "bilctr/BillingCenterLock.h"

#include "screen/Messages.h"

namespace kw::bilctr {
namespace {

// Long enough for a listing or zeroing to open the files, far shorter than a build.
constexpr auto kBuildPatience = std::chrono::milliseconds(2000);

}  // namespace

BillingCenterLock::BillingCenterLock(BilctrSession& session)
    : session_(session),
      lock_(session.ctx.fs.Resolve(session.DataName()), kBillingCenterLockByte) {}

bool BillingCenterLock::HoldForBuild() {
    using Outcome = platform::SpanLock::Outcome;
    switch (lock_.Take(platform::SpanLock::Kind::Exclusive, kBuildPatience)) {
        case Outcome::Granted:
            return true;
        case Outcome::Busy:
            screen::ShowKeyBar(session_.ctx.screen,
                               " * Billing Center File Is Being Built At Another Workstation * ");
            screen::WaitEscWithMessage(session_.ctx.screen,
                                       "Not built here: wait for that build to end");
            return false;
        case Outcome::Failed:
            break;
    }
    ShowFailure();
    return false;
}

bool BillingCenterLock::HoldShared() {
    screen::Screen& s = session_.ctx.screen;
    bool waited = false;
    const auto outcome =
        lock_.Take(platform::SpanLock::Kind::Shared, platform::SpanLock::kNoLimit, [&] {
            screen::ShowMessage(s,
                                "Waiting for the Billing Center build at another workstation...");
            // Flushed at once, since Take may go on blocking after this callback returns and the
            // message would not be seen meanwhile.
            s.video.Flush();
            waited = true;
        });
    // An immediate grant put up no message, so row 25 is then left alone.
    if (waited) s.video.ClearRow(25);
    if (outcome == platform::SpanLock::Outcome::Granted) return true;
    ShowFailure();
    return false;
}

void BillingCenterLock::ShowFailure() {
    screen::ShowKeyBar(session_.ctx.screen, " * Billing Center Files Cannot Be Locked * ");
    screen::WaitEscWithMessage(session_.ctx.screen, lock_.Failure());
}

}  // namespace kw::bilctr
