#pragma once
// The small fixed installation of the end-to-end tests (kwdemo DIR --fixture):
// twenty-one customers chosen for the edge cases of the customer reports, the
// labels and the ticket listings, and their tickets, dated around 12/22/26.
#include "tools/kwdemo/InstallationData.h"

namespace kw::demo {

InstallationData FixtureData();

}  // namespace kw::demo
