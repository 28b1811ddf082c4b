// kwdemo DIR [--customers N] [--seed S]: writes a complete, deterministic
// demo installation into DIR.
// kwdemo DIR --fixture: writes the small fixed installation of the
// end-to-end tests instead.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/Directory.h"
#include "tools/kwdemo/ArFiles.h"
#include "tools/kwdemo/ConfigFiles.h"
#include "tools/kwdemo/DataFiles.h"
#include "tools/kwdemo/DemoData.h"
#include "tools/kwdemo/FixtureData.h"

namespace {

int Usage() {
    std::cerr << "usage: kwdemo DIR [--customers N] [--seed S]\n"
                 "       kwdemo DIR --fixture\n";
    return 2;
}

int Failed(const kw::platform::Status& status) {
    std::cerr << "kwdemo: " << status.message() << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    long customers = 400;
    long seed = 1;
    bool fixture = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--customers" || arg == "--seed") && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0) return Usage();
            (arg == "--customers" ? customers : seed) = value;
        } else if (arg == "--fixture") {
            fixture = true;
        } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
            dir = arg;
        } else {
            return Usage();
        }
    }
    if (dir.empty() || customers < 1 || customers > 32766) return Usage();
    if (auto made = kw::platform::MakeDirectory(dir); !made) return Failed(made);
    if (auto written = kw::demo::WriteConfigFiles(dir); !written) return Failed(written);

    const kw::demo::InstallationData data =
        fixture ? kw::demo::FixtureData()
                : kw::demo::GenerateDemoData(static_cast<int>(customers),
                                             static_cast<std::uint64_t>(seed));
    if (auto s = kw::demo::WriteCustomerFile(dir, data.customers); !s) return Failed(s);
    if (auto s = kw::demo::WriteTicketFile(dir, data.tickets); !s) return Failed(s);
    if (auto s = kw::demo::WriteDepartmentTable(dir); !s) return Failed(s);
    if (auto s = kw::demo::WriteArFiles(dir, data.customers); !s) return Failed(s);
    return 0;
}
