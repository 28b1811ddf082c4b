#pragma once
// The customers and tickets of a demo installation, made from a seed: the
// same count and seed give the same records.
#include <cstdint>

#include "tools/kwdemo/DemoCalendar.h"
#include "tools/kwdemo/InstallationData.h"

namespace kw::demo {

// count customers (1-32766): cash and account customers, telephone and name
// codes, several cities, routes, branches, billing centers with their charge
// class members; and their drop-in and pick-up tickets, dated over the 90
// days up to the calendar's today.
InstallationData GenerateDemoData(int count, std::uint64_t seed, const DemoCalendar& calendar);

}  // namespace kw::demo
