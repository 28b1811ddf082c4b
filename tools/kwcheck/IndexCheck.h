#pragma once
// The indexes of an installation: every index the file table names checked
// as `kwidx check` checks it, then each against its data file: every key
// points at a record of the file, no two keys of one key number at one
// record, every record that holds data reached under every key number, none
// of them on the free-record list; the customer keys equal the code and name
// key of their records, and every A/R item key begins with the code of an
// existing customer.
#include "tools/installation/Installation.h"
#include "tools/kwcheck/Findings.h"

namespace kw::kwcheck {

void CheckIndexes(const installation::Installation& inst, Findings& findings);

}  // namespace kw::kwcheck
