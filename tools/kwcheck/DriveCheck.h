#pragma once
// The file systems the installation's files live on: for each folder of the
// file table, the file system it is on, and a finding for every mount option
// that keeps byte-range locks on one machine (workstations on other machines
// would then not see each other's locks).
#include <vector>

#include "platform/MountInfo.h"
#include "tools/installation/Installation.h"
#include "tools/kwcheck/Findings.h"

namespace kw::kwcheck {

void CheckDrives(const installation::Installation& inst, const std::vector<platform::Mount>& mounts,
                 Findings& findings);

}  // namespace kw::kwcheck
