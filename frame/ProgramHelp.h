#pragma once
// The --help texts of the four programs: what each does, the settings they
// read and their exit statuses.
#include "base/CommandLine.h"

namespace kw::frame {

base::ProgramHelp CusrepHelp();
base::ProgramHelp StmprtHelp();
base::ProgramHelp BilctrHelp();
base::ProgramHelp CurshapeHelp();

}  // namespace kw::frame
