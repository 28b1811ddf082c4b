/*
 * Hands out one key at a time from the key source, presenting the page first and dealing with
 * snapshot events on the way without returning them.
 */
#include "screen/Keyboard.h"

#include "platform/ProgramEnd.h"

namespace kw::screen {

Keyboard::Keyboard(platform::KeySource& source, Video& video) : source_(source), video_(video) {}

std::string Keyboard::ReadKey() {
    // The user sees the page as it stands before every key.
    video_.Flush();
    // Runs once per key, not again after a snapshot; what it writes to the page needs its own
    // Flush to be seen.
    if (beforeWait_) beforeWait_();
    for (;;) {
        platform::KeyEvent event = source_.Next();
        switch (event.kind) {
            case platform::KeyEvent::Kind::Key:
                return event.code;
            case platform::KeyEvent::Kind::Snapshot:
                video_.Snapshot();
                break;
            case platform::KeyEvent::Kind::End:
                throw platform::ProgramEnd{platform::kExitKeysRanOut, "", ""};
        }
    }
}

}  // namespace kw::screen
