#pragma once
// Reading keys: shows the page first, answers the snapshot tokens of a key
// script, and ends the program (status 3) when the script runs out.
#include <functional>
#include <string>
#include <utility>

#include "platform/KeySource.h"
#include "screen/Video.h"

namespace kw::screen {

class Keyboard {
public:
    Keyboard(platform::KeySource& source, Video& video);
    // The next key code text ("13", "27", "072" ...). Throws platform::ProgramEnd
    // with kExitKeysRanOut when a key script has no more keys.
    std::string ReadKey();
    // Work done before every wait for a key, after the page is shown.
    void BeforeEachWait(std::function<void()> work) { beforeWait_ = std::move(work); }

private:
    platform::KeySource& source_;
    Video& video_;
    std::function<void()> beforeWait_;
};

}  // namespace kw::screen
