/*
 * Notes whether SIGPIPE is already pending, then blocks it for the calling thread; the destructor
 * undoes this in reverse. The mask belongs to the thread, so a guard must be destroyed on the
 * thread that made it.
 */
#include "platform/PipeSignalGuard.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace kw::platform {
namespace {

sigset_t PipeSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool PipePending() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

PipeSignalGuard::PipeSignalGuard() {
    wasPending_ = PipePending();
    const sigset_t pipeSet = PipeSet();
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old_);
}

PipeSignalGuard::~PipeSignalGuard() {
    // Must run before the mask is restored: a SIGPIPE still pending would be delivered the moment
    // it is unblocked.
    if (!wasPending_ && PipePending()) {
        const sigset_t pipeSet = PipeSet();
        const timespec zero{};
        // The zero timeout makes this a poll: with nothing to take it fails with EAGAIN and the
        // loop ends; only an interruption is retried.
        while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

}  // namespace kw::platform
