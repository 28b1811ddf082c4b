// kwdemo DIR [--customers N] [--seed S]: writes a complete, deterministic
// demo installation into DIR.
// kwdemo DIR --fixture: writes the small fixed installation of the
// end-to-end tests instead.
// The demo's tickets and A/R entries are dated from today (KW_CLOCK when set);
// the fixture's from 12/22/26 whatever the day.
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/CommandLine.h"
#include "platform/Clock.h"
#include "platform/Directory.h"
#include "platform/Settings.h"
#include "tools/kwdemo/ArFiles.h"
#include "tools/kwdemo/ConfigFiles.h"
#include "tools/kwdemo/DataFiles.h"
#include "tools/kwdemo/DemoCalendar.h"
#include "tools/kwdemo/DemoData.h"
#include "tools/kwdemo/FixtureData.h"

namespace {

// The usage text, exit codes and defaults that --help, Usage and Refused print. The count range
// 1-32766 and the defaults 400 and 1 are written again in main, so a change to either place must
// be made in both.
const kw::base::ProgramHelp kHelp{
    "kwdemo", "kwdemo DIR [--customers N] [--seed S]\n       kwdemo DIR --fixture",
    "Writes a complete, deterministic demo installation into DIR: configuration\n"
    "files, customers, tickets and A/R entries with their indexes, departments,\n"
    "the A/R tables and the statement settings. The same count (1-32766, 400\n"
    "when left out) and seed (1 when left out) give the same customers; the\n"
    "tickets and A/R entries are dated from today. --fixture writes the small\n"
    "fixed installation of the end-to-end tests instead, dated around 12/22/26.\n"
    "\nSettings: KW_CLOCK (YYYY-MM-DD[ HH:MM:SS]) is today instead of the clock.\n",
    "  0  the installation was written\n"
    "  1  a file could not be written, or KW_CLOCK is malformed\n"
    "  2  bad usage\n"};

int Usage() {
    std::cerr << kw::base::UsageText(kHelp);
    return kw::base::kExitBadUsage;
}

// Names the reason before the usage text, for an option whose value was rejected; Usage is for
// arguments that fit no form at all.
int Refused(const std::string& why) {
    std::cerr << "kwdemo: " << why << "\n" << kw::base::UsageText(kHelp);
    return kw::base::kExitBadUsage;
}

int Failed(const kw::platform::Status& status) {
    std::cerr << "kwdemo: " << status.message() << "\n";
    return 1;
}

}  // namespace

// Reads the arguments, then writes the installation in a fixed sequence, ending at the first step
// that fails with exit code 1. Files written before that step stay in DIR.
int main(int argc, char** argv) {
    if (auto answered = kw::base::AnswerHelpOrVersion(argc, argv, kHelp, std::cout))
        return *answered;
    std::string dir;
    long customers = 400;
    long seed = 1;
    bool fixture = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that is the last argument has no value to take; it then falls through to the
        // last branch, as a leading "-" also keeps it from being DIR, and ends in Usage.
        if ((arg == "--customers" || arg == "--seed") && i + 1 < argc) {
            const bool count = arg == "--customers";
            // The count starts at 1 but the seed may be 0. The ++i takes the value, so the loop
            // does not see it again as DIR.
            auto value =
                kw::base::OptionNumber(arg, argv[++i], count ? 1 : 0, count ? 32766 : 2147483647);
            if (!value) return Refused(value.message());
            (count ? customers : seed) = *value;
        } else if (arg == "--fixture") {
            fixture = true;
        } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
            // The first plain word becomes DIR; a second one finds dir filled and ends in Usage.
            dir = arg;
        } else {
            return Usage();
        }
    }
    if (dir.empty() || customers < 1 || customers > 32766) return Usage();
    // The clock is made before the fixture's day is chosen, so a malformed KW_CLOCK ends a
    // --fixture run as well.
    auto clock = kw::platform::MakeClock(kw::platform::Settings::FromEnvironment().clock);
    if (!clock) return Failed(kw::platform::Status::Fail("KW_CLOCK: " + clock.message()));
    const kw::demo::DemoCalendar calendar =
        fixture ? kw::demo::DemoCalendar::FixtureDay() : kw::demo::DemoCalendar((*clock)->Now());
    // The directory has to be there before the first writer puts a file in it.
    if (auto made = kw::platform::MakeDirectory(dir); !made) return Failed(made);
    if (auto written = kw::demo::WriteConfigFiles(dir); !written) return Failed(written);

    // With --fixture the count and seed are accepted but have no effect on the data.
    const kw::demo::InstallationData data =
        fixture ? kw::demo::FixtureData()
                : kw::demo::GenerateDemoData(static_cast<int>(customers),
                                             static_cast<std::uint64_t>(seed), calendar);
    if (auto s = kw::demo::WriteCustomerFile(dir, data.customers); !s) return Failed(s);
    if (auto s = kw::demo::WriteTicketFile(dir, data.tickets); !s) return Failed(s);
    if (auto s = kw::demo::WriteDepartmentTable(dir); !s) return Failed(s);
    // The A/R files are made from the same customers and calendar as the records above, so that
    // the balances and dates agree.
    if (auto s = kw::demo::WriteArFiles(dir, data.customers, calendar); !s) return Failed(s);
    return 0;
}
