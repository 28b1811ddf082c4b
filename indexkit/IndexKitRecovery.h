#pragma once
// Putting an index back as it was before a command that was cut short (a
// killed process, a workstation switched off, a write that failed and could
// not be undone at once), or finishing it when it was already made: a synced
// change whose node blocks all hold their new images (see IndexKitJournal.h).
// The caller holds the index lock, or works alone.
#include <cstddef>
#include <string>

#include "indexkit/IndexKitJournal.h"
#include "platform/WriteFaults.h"

namespace kw::indexkit {

enum class RecoveryOutcome {
    Nothing,   // no unfinished journal (or one cut short before the index was touched)
    PutBack,   // the old images are back, the journal is marked done
    Finished,  // the change was made: its new images are all in place, the journal is marked done
    Mismatch,  // a block was changed since: the journal is left as it is (damage)
    Failed,    // the files could not be read or written: the journal is left as it is
};

struct RecoveryReport {
    RecoveryOutcome outcome = RecoveryOutcome::Nothing;
    std::size_t blocks = 0;  // blocks of the unfinished journal
    std::string detail;      // Mismatch, Failed: what is wrong
};

struct RecoveryOptions {
    bool sync = false;                        // the index, then the done mark, to the disk
    bool discard = false;                     // mark an unfinished journal done, apply nothing
    platform::WriteFaults* faults = nullptr;  // tests only
};

// Applies the unfinished journal of the index, if any.
RecoveryReport RecoverIndex(Journal& journal, const std::string& nodePath,
                            const std::string& mapPath, const RecoveryOptions& options);

// Before other files are put in the place of an index (a rebuild), or a
// create makes it anew: the index files that are there go to the disk (with
// sync), then the journal is left with no record that counts, so that none
// is ever applied to the new files. The caller holds the index lock.
platform::Status ForgetJournal(const std::string& nodePath, const std::string& mapPath, bool sync,
                               platform::WriteFaults* faults = nullptr);

// What an index's journal holds, read without changing anything (no file is
// made): for the soundness check.
struct JournalInspection {
    bool unfinished = false;  // an unfinished, whole journal of a command that changed the files
    bool made = false;        // unfinished, but made: the next command finishes it
    std::size_t blocks = 0;
    std::string mismatch;  // empty when it can still be applied
};
JournalInspection InspectJournal(const std::string& nodePath, const std::string& mapPath);

}  // namespace kw::indexkit
