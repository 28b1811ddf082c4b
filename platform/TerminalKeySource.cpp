#include "platform/TerminalKeySource.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "platform/CodePage437.h"
#include "platform/KeyCodes.h"
#include "platform/StopSignals.h"

namespace kw::platform {
namespace {

constexpr wint_t kRedrawKey = 12;  // Ctrl-L draws the whole screen again

// The key code text of a curses function key, none for keys the PC lacks.
const char* FunctionKeyCode(wint_t key) {
    switch (key) {
        case KEY_UP:
            return keycode::kUp;
        case KEY_DOWN:
            return keycode::kDown;
        case KEY_LEFT:
            return keycode::kLeft;
        case KEY_RIGHT:
            return keycode::kRight;
        case KEY_PPAGE:
        case KEY_A3:
            return keycode::kPgUp;
        case KEY_NPAGE:
        case KEY_C3:
            return keycode::kPgDn;
        case KEY_HOME:
        case KEY_A1:
            return keycode::kHome;
        case KEY_END:
        case KEY_C1:
            return keycode::kEnd;
        case KEY_IC:
            return keycode::kIns;
        case KEY_DC:
            return keycode::kDel;
        case KEY_BACKSPACE:
            return keycode::kBackspace;
        case KEY_ENTER:
            return keycode::kEnter;
        case KEY_BTAB:
            return keycode::kShiftTab;
        default:
            break;
    }
    for (int n = 1; n <= 12; ++n) {
        if (key == static_cast<wint_t>(KEY_F(n))) return keycode::kFunction[n - 1];
    }
    // A keypad still in application mode: the keys the terminal description
    // names by their extended names type their characters.
    static constexpr struct {
        const char* name;
        const char* code;
    } kKeypad[] = {{"kpADD", "43"}, {"kpSUB", "45"}, {"kpMUL", "42"}, {"kpDIV", "47"},
                   {"kpDOT", "46"}, {"kpCMA", "44"}, {"kpZRO", "48"}};
    if (const char* name = keyname(static_cast<int>(key))) {
        for (const auto& pad : kKeypad) {
            if (std::strcmp(name, pad.name) == 0) return pad.code;
        }
    }
    return nullptr;
}

// The key code text of a typed character, none when the code page lacks it.
std::optional<std::string> CharacterCode(wint_t key) {
    switch (key) {
        case L'\n':
        case L'\r':
            return keycode::kEnter;
        case 8:
        case 127:
            return keycode::kBackspace;
        default:
            break;
    }
    if (auto byte = UnicodeToCp437(static_cast<char32_t>(key))) return std::to_string(*byte);
    return std::nullopt;
}

// Whether standard input has gone away (the terminal hung up).
bool InputGone() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) < 0) return false;
    if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    if (in.revents & POLLIN) {
        char probe;
        return ::read(STDIN_FILENO, &probe, 0) < 0;  // a zero-byte read tests the descriptor
    }
    return false;
}

class TerminalKeySource : public KeySource {
  public:
    explicit TerminalKeySource(std::shared_ptr<TerminalSession> session)
        : session_(std::move(session)) {}

    KeyEvent Next() override {
        int failures = 0;
        for (;;) {
            EndIfStopped();  // a stop signal interrupts the wait for a key
            wint_t key = 0;
            int kind = session_->GetKey(key);
            if (kind == ERR) {
                // Interrupted (a stop or resize signal) or no terminal any more.
                EndIfStopped();
                if (!session_->Active() || InputGone() || ++failures > 1000)
                    return KeyEvent{KeyEvent::Kind::End, {}};
                continue;
            }
            failures = 0;
            if (kind == KEY_CODE_YES && key == KEY_RESIZE) {
                session_->Resized();
                continue;
            }
            if (kind == OK && key == kRedrawKey) {
                session_->RedrawAll();
                continue;
            }
            if (session_->TooSmall()) continue;  // nothing is visible to type into
            if (kind == KEY_CODE_YES) {
                if (const char* code = FunctionKeyCode(key))
                    return KeyEvent{KeyEvent::Kind::Key, code};
                continue;
            }
            if (auto code = CharacterCode(key)) return KeyEvent{KeyEvent::Kind::Key, *code};
        }
    }

  private:
    std::shared_ptr<TerminalSession> session_;
};

}  // namespace

std::unique_ptr<KeySource> MakeTerminalKeySource(std::shared_ptr<TerminalSession> session) {
    return std::make_unique<TerminalKeySource>(std::move(session));
}

}  // namespace kw::platform
