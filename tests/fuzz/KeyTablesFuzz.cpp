// libFuzzer target: the key-table file (KW3.MAS) of any bytes, read as the
// start-up and kwcheck read it. Nothing may crash, hang or leak; a file that
// loads holds every table the programs refer to.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "screen/KeyTableLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kw::screen::KeyTables tables;
    const kw::screen::KeyTableLoad load = kw::screen::ParseKeyTables(tables, text);
    if (load && tables.TableCount() < kw::screen::kProgramKeyTables) std::abort();
    if (!load && load.Problem("KW3.MAS").empty()) std::abort();
    if (load.found < 0 || load.found > static_cast<int>(size) + 1) std::abort();
    return 0;
}
