#pragma once
// A run's work file (a sort result named after the workstation): deleted when
// the run ends, whichever way it ends (its normal end, Esc, a file or write
// error, a fixed end or a stop signal unwinding through the run).
#include <string>

#include "platform/DosFileSystem.h"
#include "platform/SharedFiles.h"

namespace kw::platform {

class WorkFile {
  public:
    // name: the DOS name as it stands when the run ends (empty: nothing to delete).
    WorkFile(const DosFileSystem& fs, const std::string& name) : fs_(fs), name_(name) {}
    ~WorkFile() {
        // A link planted in its place is not the run's: it stays for the shop to see.
        if (!name_.empty() && !IsSymbolicLink(fs_.Resolve(name_))) fs_.Remove(name_);
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

  private:
    const DosFileSystem& fs_;
    const std::string& name_;
};

}  // namespace kw::platform
