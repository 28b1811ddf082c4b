// libFuzzer target: a key script (KW_KEYS) of any bytes, read to its end.
// Nothing may crash, hang or leak; a script yields at most one key per byte
// and then ends.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/KeySource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    auto keys = kw::platform::MakeScriptKeySource(script);
    std::size_t events = 0;
    for (;;) {
        const kw::platform::KeyEvent key = keys->Next();
        if (key.kind == kw::platform::KeyEvent::Kind::End) break;
        if (++events > size) std::abort();  // more keys than the script has bytes
        if (key.kind == kw::platform::KeyEvent::Kind::Key && key.code.empty()) std::abort();
    }
    return 0;
}
