#pragma once
// The --help texts of the three programs of the installation (curshape keeps
// its own): what each does, the settings they
// read and their exit statuses.
#include "base/CommandLine.h"

namespace kw::frame {

base::ProgramHelp CusrepHelp();
base::ProgramHelp StmprtHelp();
base::ProgramHelp BilctrHelp();

}  // namespace kw::frame
