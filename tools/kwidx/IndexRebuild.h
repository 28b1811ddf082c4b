#pragma once
// kwidx rebuild: a damaged index made anew from its data file, for the
// indexes whose keys follow from their records alone (the customer index and
// the billing-center index). The new index is written beside the old one
// under a temporary name, checked, and put in place by rename while the
// index lock is held, so that no workstation ever sees half an index; the
// old files are kept with ".bak" after their names. Records that hold
// nothing go on the free-record list (lowest first); a live record whose
// keys cannot be formed is listed, left out of the index and never handed
// out again.
#include <string>
#include <vector>

#include "indexkit/IndexKitOptions.h"
#include "platform/Result.h"
#include "tools/installation/Installation.h"

namespace kw::kwidx {

struct RebuildReport {
    std::string indexName;                  // the index as the installation names it
    std::string dataName;                   // its data file
    long indexed = 0;                       // records filed under their keys
    std::vector<long> free;                 // records put on the free-record list
    std::vector<std::string> leftOut;       // "record n: why", live records not indexed
    bool oldWhole = false;                  // the old node and header files were both there
    std::vector<std::string> keptAsBackup;  // the old files kept as NAME.bak
};

// What the rebuild kept of the old index, for its closing line.
std::string BackupNote(const RebuildReport& report);

// Rebuilds the index named by indexArg (a path, or a DOS name such as
// C:KWC1.IDX) of the installation; an error when it is not one that can be
// rebuilt, or when the rebuild failed (the old index is then left as it was,
// unless the failure came while the new one was being put in place: the
// error says so). kitOptions are the build's kit's; with sync the new files'
// folder goes to the disk at each step as well. The temporary files never
// outlive a failure.
platform::Result<RebuildReport> RebuildIndex(installation::Installation& inst,
                                             const std::string& indexArg,
                                             const indexkit::IndexKitOptions& kitOptions);

// The subcommand: kwidx rebuild FILE.IDX, run in the installation folder.
// 0 rebuilt, 2 refused or failed.
int RebuildCommand(const std::vector<std::string>& args);

}  // namespace kw::kwidx
