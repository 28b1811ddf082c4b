#pragma once
// The configuration of an installation: the workstation table, the business
// identity, the key tables, the file table's entries (names, drives, record
// lengths, the files they name) and the small tables the programs read item
// by item.
#include "tools/installation/Installation.h"
#include "tools/kwcheck/Findings.h"

namespace kw::kwcheck {

void CheckConfiguration(const installation::Installation& inst, Findings& findings);

}  // namespace kw::kwcheck
