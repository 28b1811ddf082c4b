/*
 * Repeats a one-key field until the entry it leaves behind is ESC or PLUS.
 */
#include "bilctr/PlusPrompt.h"

#include "screen/FieldEditor.h"
#include "screen/Messages.h"

namespace kw::bilctr {

bool ConfirmWithPlus(screen::Screen& s, const std::string& keyBar, const std::string& message) {
    while (true) {
        // Key bar, key tables and message are set anew for each try.
        screen::ShowKeyBar(s, keyBar);
        s.input.ExitKeyTables = "12";
        screen::ShowMessage(s, message);
        screen::InputField(s, 42, 24, "K", 1, 0);
        if (s.input.LastEntry == "ESC") return false;
        if (s.input.LastEntry == "PLUS") return true;
    }
}

}  // namespace kw::bilctr
