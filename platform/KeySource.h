#pragma once
// The keyboard, as key code texts: "13" Enter, "27" Esc, "8" Backspace,
// "65" for A; extended keys as "0" + scan code ("072" Up, "081" PgDn).
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Settings.h"

namespace kw::platform {

struct KeyEvent {
    enum class Kind {
        Key,       // code holds the key code text
        Snapshot,  // a <SNAP> token of a key script
        End,       // the key script ran out
    };
    Kind kind = Kind::End;
    std::string code;
};

class KeySource {
public:
    virtual ~KeySource() = default;
    // Waits for the next key.
    virtual KeyEvent Next() = 0;
};

// Keys from the text of a key script (tokens, <ESC>, <CODE:NNN>, <SNAP>, comments).
std::unique_ptr<KeySource> MakeScriptKeySource(const std::string& scriptText);
// The key source the settings ask for: KW_KEYS, else the terminal keyboard
// (when the display is the terminal), else a key script on standard input.
std::unique_ptr<KeySource> MakeKeySource(const Settings& settings, Display& display);

}  // namespace kw::platform
