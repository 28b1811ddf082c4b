#pragma once
// Putting a build's complete new files in place of the billing-center files
// in use, one step at a time. The data file goes first and comes back last,
// and the header file is away while the node file is replaced, so that
// whenever the steps stop (a killed process, a failed step) the drive holds
// the old set, the new set, or a set that reads as none (no data file; an
// index without its header): never an index and data file that do not belong
// together.
#include <string>
#include <vector>

#include "bilctr/BilctrSession.h"
#include "platform/DosFileSystem.h"

namespace kw::bilctr {

struct FileStep {
    enum class Kind { Remove, Rename } kind;
    std::string from;  // the file removed, or renamed
    std::string to;    // the name it is renamed to
};

// The steps, in order.
std::vector<FileStep> NewFilesInPlaceSteps(const BilctrSession& session);

// One step; a file to remove that is not there is no failure.
bool RunFileStep(const platform::DosFileSystem& fs, const FileStep& step);

// All the steps; on failure, failed names the file of the step that failed.
bool PutNewFilesInPlace(const BilctrSession& session, std::string& failed);

}  // namespace kw::bilctr
