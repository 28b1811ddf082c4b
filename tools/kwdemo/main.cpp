// kwdemo DIR [--customers N] [--seed S]: writes a complete, deterministic
// demo installation into DIR.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/Directory.h"
#include "tools/kwdemo/ConfigFiles.h"

namespace {

int Usage() {
    std::cerr << "usage: kwdemo DIR [--customers N] [--seed S]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    long customers = 400;
    long seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--customers" || arg == "--seed") && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0) return Usage();
            (arg == "--customers" ? customers : seed) = value;
        } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
            dir = arg;
        } else {
            return Usage();
        }
    }
    if (dir.empty() || customers < 1 || customers > 32766) return Usage();
    if (auto made = kw::platform::MakeDirectory(dir); !made) {
        std::cerr << "kwdemo: " << made.message() << "\n";
        return 1;
    }
    if (auto written = kw::demo::WriteConfigFiles(dir); !written) {
        std::cerr << "kwdemo: " << written.message() << "\n";
        return 1;
    }
    (void)seed;
    return 0;
}
