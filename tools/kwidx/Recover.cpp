/*
 * Runs one recovery under the index lock and turns its outcome into a message and an exit status.
 * The options are read before the lock is asked for, so an unknown one ends the command with
 * nothing touched. RecoverIndex does the work on the journal and the two index files; what is
 * printed afterwards comes from its report.
 */
#include "tools/kwidx/Recover.h"

#include <chrono>
#include <iostream>

#include "indexkit/IndexKitRecovery.h"
#include "platform/RecordLocks.h"
#include "platform/Settings.h"

namespace kw::kwidx {
namespace {

// Another workstation's command holds the lock for a moment only; one that
// holds it this long is stuck.
constexpr int kLockRequests = 5;

}  // namespace

int Recover(const std::string& nodePath, const std::string& mapPath,
            const std::vector<std::string>& options) {
    indexkit::RecoveryOptions how;
    how.sync = platform::Settings::FromEnvironment().syncIndexes;
    // The loop accepts --discard any number of times, with the same effect as once.
    for (const std::string& option : options) {
        if (option != "--discard") {
            std::cerr << "kwidx recover: unknown option " << option << "\n";
            return 2;
        }
        how.discard = true;
    }
    platform::RecordLocks locks;
    std::string failure;
    // Starting from Refused makes the loop below ask at least once. It asks again only while the
    // answer is Refused; any other outcome ends it early.
    auto outcome = platform::RecordLocks::LockOutcome::Refused;
    for (int i = 0; i < kLockRequests && outcome == platform::RecordLocks::LockOutcome::Refused;
         ++i)
        outcome = locks.TryLockIndex(nodePath, &failure);
    if (outcome != platform::RecordLocks::LockOutcome::Granted) {
        // An empty failure text means the requests were simply refused, so the message blames
        // another holder of the lock.
        std::cerr << nodePath << ": cannot take the index lock: "
                  << (failure.empty() ? "another workstation holds it" : failure) << "\n";
        return 2;
    }
    indexkit::Journal journal(indexkit::Journal::PathFor(nodePath));
    indexkit::RecoveryReport report = indexkit::RecoverIndex(journal, nodePath, mapPath, how);
    // Released before the outcome is looked at, so every return in the switch leaves without the
    // lock.
    locks.UnlockIndex(nodePath);
    const std::string blocks = std::to_string(report.blocks) + " blocks";
    switch (report.outcome) {
        case indexkit::RecoveryOutcome::Nothing:
            std::cout << nodePath << ": no unfinished journal, nothing to put back\n";
            return 0;
        case indexkit::RecoveryOutcome::PutBack:
            // A dropped journal is reported as PutBack too, so the option decides which message is
            // true.
            if (how.discard) {
                std::cout << nodePath << ": the unfinished journal (" << blocks
                          << ") is dropped; the index is left as the command left it\n";
            } else {
                std::cout << nodePath
                          << ": put back as it was before the command that was cut short ("
                          << blocks << ")\n";
            }
            return 0;
        case indexkit::RecoveryOutcome::Finished:
            std::cout << nodePath << ": the command that was cut short once its change was made "
                      << "is finished (" << blocks << ")\n";
            return 0;
        // A mismatch is a finding about the index, so it goes to standard output with status 1;
        // status 2 is kept for a recovery that could not be done.
        case indexkit::RecoveryOutcome::Mismatch:
            std::cout << nodePath << ": the unfinished journal (" << blocks
                      << ") is not put back: " << report.detail
                      << ". The index is damaged; kwidx recover " << nodePath
                      << " --discard drops the journal\n";
            return 1;
        // The one outcome that leaves the switch, to reach the error message and status 2 below
        // it.
        case indexkit::RecoveryOutcome::Failed:
            break;
    }
    std::cerr << nodePath << ": cannot put the journal back: " << report.detail << "\n";
    return 2;
}

}  // namespace kw::kwidx
