/*
 * Takes all locks of a file set in one attempt, or gives back what it got and tries again until
 * the patience runs out. Each attempt lives in a Held object that releases its locks when
 * destroyed, so resetting held_ is how locks are given back everywhere here. Once all are granted,
 * Take settles unfinished index journals before it returns, and the locks then stay until Release
 * or the destructor.
 */
#include "tools/kwbackup/BackupLocks.h"

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "indexkit/IndexKitJournal.h"
#include "indexkit/IndexKitRecovery.h"
#include "platform/LockFolderCheck.h"
#include "platform/RecordLocks.h"
#include "platform/Settings.h"
#include "platform/SpanLock.h"

namespace kw::kwbackup {
namespace {

// How long one lock is waited for within an attempt: a writer's command holds
// its lock for far less, and a writer waits no longer than this for the
// locks an attempt that then fails has taken.
constexpr auto kLockWait = std::chrono::milliseconds(50);
// No lock is held during this pause, which lets waiting writers through between attempts.
constexpr auto kRetryPause = std::chrono::milliseconds(20);
// The record whose lock is the whole data file's write lock.
constexpr long kFileWriteLockRecord = 0;

// Busy is worth another attempt; Failed ends Take at once, whatever patience is left.
enum class Attempt { Granted, Busy, Failed };

}  // namespace

struct InstallationLocks::Held {
    platform::RecordLocks locks{kLockWait};
    std::vector<std::string> indexes;  // index locks held (node paths)
    std::unique_ptr<platform::SpanLock> build;

    // Runs before the members are destroyed, so locks can still be used to give back the index
    // locks by name.
    ~Held() {
        for (const std::string& node : indexes) locks.UnlockIndex(node);
    }

    Attempt TakeAll(const InstallationFileSet& set, std::string& why) {
        for (const std::string& data : set.dataFiles) {
            // The records are only logged here; LockRecordSet below asks for all of them together.
            if (auto s = locks.LogRecord(data, kFileWriteLockRecord); !s) {
                why = s.message();
                return Attempt::Failed;
            }
        }
        // Any failure of the set counts as Busy, so it is tried again until the deadline and its
        // message is reported only then.
        if (auto s = locks.LockRecordSet(); !s) {
            why = s.message();
            return Attempt::Busy;
        }
        for (const IndexFiles& index : set.indexes) {
            std::string failure;
            switch (locks.TryLockIndex(index.node, &failure)) {
                case platform::RecordLocks::LockOutcome::Granted:
                    // Noted only once granted, so the destructor unlocks just what this attempt
                    // got: if the third index is refused, the first two.
                    indexes.push_back(index.node);
                    break;
                case platform::RecordLocks::LockOutcome::Refused:
                    why = index.node + " is locked by another workstation";
                    return Attempt::Busy;
                case platform::RecordLocks::LockOutcome::Failed:
                    why = failure;
                    return Attempt::Failed;
            }
        }
        if (!set.billingCenterData.empty()) {
            // Kept in a member rather than a local, since the lock has to outlast this function.
            build = std::make_unique<platform::SpanLock>(set.billingCenterData,
                                                         platform::kFileSetLockByte);
            switch (build->TryTake(platform::SpanLock::Kind::Shared)) {
                case platform::SpanLock::Outcome::Granted:
                    break;
                case platform::SpanLock::Outcome::Busy:
                    why = "the billing-center files are being built";
                    return Attempt::Busy;
                case platform::SpanLock::Outcome::Failed:
                    why = build->Failure();
                    return Attempt::Failed;
            }
        }
        return Attempt::Granted;
    }
};

namespace {

// A command cut short on an index is put back while its lock is held.
platform::Status SettleJournal(const IndexFiles& index) {
    // An index without unfinished work is left untouched; recovery writes to the index files, so
    // it must run only under the index lock.
    if (!indexkit::InspectJournal(index.node, index.map).unfinished) return platform::Status::Ok();
    indexkit::Journal journal(indexkit::Journal::PathFor(index.node));
    indexkit::RecoveryOptions how;
    how.sync = platform::Settings::FromEnvironment().syncIndexes;
    const indexkit::RecoveryReport report =
        indexkit::RecoverIndex(journal, index.node, index.map, how);
    switch (report.outcome) {
        // After these three outcomes the index can be copied; the other two end the backup,
        // because a half-done command would be copied with it.
        case indexkit::RecoveryOutcome::Nothing:
        case indexkit::RecoveryOutcome::PutBack:
        case indexkit::RecoveryOutcome::Finished:
            return platform::Status::Ok();
        case indexkit::RecoveryOutcome::Mismatch:
        case indexkit::RecoveryOutcome::Failed:
            break;
    }
    return platform::Status::Fail(index.node + ": its unfinished journal cannot be put back (" +
                                  report.detail + "); run kwidx check");
}

}  // namespace

// Constructor and destructor are defined here because unique_ptr needs the complete Held type to
// delete it.
InstallationLocks::InstallationLocks() = default;
InstallationLocks::~InstallationLocks() = default;

platform::Status InstallationLocks::Take(const InstallationFileSet& set,
                                         std::chrono::milliseconds patience) {
    // A lock folder this account cannot use is said at once, not waited on.
    std::set<std::string> folders;
    // Gathered in a set, so a folder shared by many files is checked once.
    for (const std::string& data : set.dataFiles)
        folders.insert(std::filesystem::path(data).parent_path().string());
    for (const IndexFiles& index : set.indexes)
        folders.insert(std::filesystem::path(index.node).parent_path().string());
    for (const std::string& folder : folders)
        if (auto s = platform::CheckLockFolder(folder); !s) return s;
    // The deadline is looked at only after an attempt, so even a patience of 0 gets one try.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        held_ = std::make_unique<Held>();
        // Set anew for each attempt, so the waits of failed ones do not count as time held.
        // Release leaves the value alone, and TakeBackup reads it after releasing.
        heldSince_ = std::chrono::steady_clock::now();
        std::string why;
        const Attempt attempt = held_->TakeAll(set, why);
        if (attempt == Attempt::Granted) break;
        held_.reset();
        if (attempt == Attempt::Failed) return platform::Status::Fail(why);
        if (std::chrono::steady_clock::now() >= deadline)
            return platform::Status::Fail("the locks were not had in time: " + why);
        std::this_thread::sleep_for(kRetryPause);
    }
    // Done only with every lock granted. If one journal cannot be settled, all locks go back and
    // the caller holds nothing.
    for (const IndexFiles& index : set.indexes) {
        if (auto s = SettleJournal(index); !s) {
            held_.reset();
            return s;
        }
    }
    return platform::Status::Ok();
}

// Does nothing when no locks are held.
void InstallationLocks::Release() { held_.reset(); }

}  // namespace kw::kwbackup
