#pragma once
// Putting a build's complete new files in place of the billing-center files
// in use, one step at a time. The data file goes first and comes back last,
// and the header file is away while the node file is replaced, so that
// whenever the steps stop (a killed process, a failed step) the drive holds
// the old set, the new set, or a set that reads as none (no data file; an
// index without its header): never an index and data file that do not belong
// together.
//
// With KW_SYNC=1 the same holds after a power loss. The new files' contents
// are on the disk before the first step (the kit syncs the index and header
// at every command, the build syncs its data file). Of the removes and
// renames made since the folder last went to the disk a power loss may keep
// any, in any order: a new header beside the old node file, or the old data
// file beside the new index. So the folder goes to the disk after each step
// (platform/FileSteps.h).
#include <string>
#include <vector>

#include "bilctr/BilctrSession.h"
#include "platform/FileSteps.h"

namespace kw::bilctr {

// The steps, in order (the folder syncs only with KW_SYNC=1).
std::vector<platform::FileStep> NewFilesInPlaceSteps(const BilctrSession& session);

// All the steps; on failure, failed names the file of the step that failed.
bool PutNewFilesInPlace(const BilctrSession& session, std::string& failed);

}  // namespace kw::bilctr
