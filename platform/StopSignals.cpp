#include "platform/StopSignals.h"

#include <signal.h>

#include <atomic>

#include "platform/ProgramEnd.h"

namespace kw::platform {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteStopSignal(int signal) {
    // The first signal counts; the end it started is already under way.
    int none = 0;
    received.compare_exchange_strong(none, signal);
}

}  // namespace

struct StopSignals::Saved {
    struct sigaction previous[kSignalCount];
};

StopSignals::StopSignals() : saved_(std::make_unique<Saved>()) {
    received.store(0);
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns and looks at the flag
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kStopSignals[i], &action, &saved_->previous[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kStopSignals[i], &saved_->previous[i], nullptr);
}

int StopSignal() { return received.load(); }

void EndIfStopped() {
    if (int signal = StopSignal(); signal != 0) throw ProgramEnd{kExitBySignal + signal, {}, {}};
}

}  // namespace kw::platform
