/*
 * Turns script text into key events, one line at a time. Next() hands out queued events and reads
 * another line when the queue is empty; ParseKeyScriptLine cuts that line at blanks, and AddToken
 * makes each piece either one named event or a key for each character. Scripts held in memory and
 * scripts arriving on a stream share this path and differ only in who owns the stream.
 */
#include "platform/ScriptKeySource.h"

#include <cstdint>
#include <deque>
#include <istream>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/CodePage437.h"
#include "platform/KeyCodes.h"
#include "platform/KeySource.h"
#include "platform/StopSignals.h"

namespace kw::platform {
namespace {

struct NamedKey {
    std::string_view name;
    const char* code;
};

// Names are matched exactly, upper case included. LT gives the code of '<', so a text that looks
// like a key name can still be typed: "<LT> ESC>" types the five characters of "<ESC>", since the
// blank between tokens types nothing.
constexpr NamedKey kNamedKeys[] = {
    {"ESC", keycode::kEsc},         {"ENTER", keycode::kEnter},
    {"TAB", keycode::kTab},         {"BKSP", keycode::kBackspace},
    {"SPACE", keycode::kSpace},     {"UP", keycode::kUp},
    {"DOWN", keycode::kDown},       {"LEFT", keycode::kLeft},
    {"RIGHT", keycode::kRight},     {"PGUP", keycode::kPgUp},
    {"PGDN", keycode::kPgDn},       {"HOME", keycode::kHome},
    {"END", keycode::kEnd},         {"INS", keycode::kIns},
    {"DEL", keycode::kDel},         {"F1", keycode::kFunction[0]},
    {"F2", keycode::kFunction[1]},  {"F3", keycode::kFunction[2]},
    {"F4", keycode::kFunction[3]},  {"F5", keycode::kFunction[4]},
    {"F6", keycode::kFunction[5]},  {"F7", keycode::kFunction[6]},
    {"F8", keycode::kFunction[7]},  {"F9", keycode::kFunction[8]},
    {"F10", keycode::kFunction[9]}, {"LT", "60"},
};

// The carriage return counts as blank, so lines ending in CR LF do not type an extra key.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

KeyEvent Key(std::string code) { return KeyEvent{KeyEvent::Kind::Key, std::move(code)}; }

// The next character of UTF-8 text as its code page 437 byte; a byte that
// does not start valid UTF-8 stands for itself. Advances at.
std::optional<std::uint8_t> NextCharacter(std::string_view text, std::size_t& at) {
    // Requires at to be inside text. For the bytes C3 A9 the lead byte gives length 2 and the bits
    // 3, and the second byte makes (3 << 6) | 0x29 = 0xE9, which is then looked up in the code
    // page.
    auto byte = static_cast<unsigned char>(text[at]);
    int length = byte < 0x80             ? 1
                 : (byte & 0xE0) == 0xC0 ? 2
                 : (byte & 0xF0) == 0xE0 ? 3
                 : (byte & 0xF8) == 0xF0 ? 4
                                         : 0;
    char32_t codePoint = length == 1   ? byte
                         : length == 2 ? (byte & 0x1F)
                         : length == 3 ? (byte & 0x0F)
                                       : (byte & 0x07);
    // A sequence cut off by the end of the text is invalid, and the loop below then reads nothing
    // past the end.
    bool valid = length > 0 && at + static_cast<std::size_t>(length) <= text.size();
    for (int i = 1; valid && i < length; ++i) {
        auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        valid = (next & 0xC0) == 0x80;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Only one byte is consumed here, so the bytes after a bad lead byte are examined afresh and
    // the caller's loop still moves on.
    if (!valid) {
        ++at;
        return byte;
    }
    at += static_cast<std::size_t>(length);
    return UnicodeToCp437(codePoint);
}

// A name in angle brackets becomes one event; an unknown one such as "<FOO>" falls through and is
// typed as five keys. The size test leaves "<>" as plain text.
void AddToken(std::string_view token, std::deque<KeyEvent>& out) {
    if (token.size() > 2 && token.front() == '<' && token.back() == '>') {
        std::string_view name = token.substr(1, token.size() - 2);
        if (name == "SNAP") {
            out.push_back(KeyEvent{KeyEvent::Kind::Snapshot, {}});
            return;
        }
        for (const NamedKey& key : kNamedKeys) {
            if (key.name == name) {
                out.push_back(Key(key.code));
                return;
            }
        }
        // "<CODE:27>" gives a key with the code "27". Without digits, or with anything else after
        // the colon, the token is typed as text.
        if (name.substr(0, 5) == "CODE:" && name.size() > 5 &&
            name.substr(5).find_first_not_of("0123456789") == std::string_view::npos) {
            out.push_back(Key(std::string(name.substr(5))));
            return;
        }
    }
    // Any other token types its characters one by one (a character the code
    // page lacks cannot be typed and is passed over).
    for (std::size_t at = 0; at < token.size();) {
        // The code is the byte in decimal: "A1" gives the keys "65" and "49".
        if (auto byte = NextCharacter(token, at)) out.push_back(Key(std::to_string(*byte)));
    }
}

class ScriptKeySource : public KeySource {
  public:
    ScriptKeySource(std::unique_ptr<std::istream> owned, std::istream& in)
        : owned_(std::move(owned)), in_(in) {}

    // Loops because blank and comment lines add no keys. At the end of the input it returns End,
    // and does so again on each further call.
    KeyEvent Next() override {
        std::string line;
        EndIfStopped();
        while (pending_.empty()) {
            if (!std::getline(in_, line)) {
                EndIfStopped();  // a script read from a pipe is cut short by the signal
                return KeyEvent{KeyEvent::Kind::End, {}};
            }
            ParseKeyScriptLine(line, pending_);
        }
        KeyEvent event = std::move(pending_.front());
        pending_.pop_front();
        return event;
    }

  private:
    // Null when the caller owns the stream; in_ is what is read in either case.
    std::unique_ptr<std::istream> owned_;
    std::istream& in_;
    // Events parsed but not yet handed out. The next line is read only once this is empty, so a
    // script on a pipe is followed as it arrives.
    std::deque<KeyEvent> pending_;
};

}  // namespace

void ParseKeyScriptLine(std::string_view line, std::deque<KeyEvent>& out) {
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    // Only a '#' that is the first non-blank character starts a comment; later in the line it is
    // typed like other text.
    if (first < line.size() && line[first] == '#') return;  // a comment line
    std::size_t at = first;
    while (at < line.size()) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        std::size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) ++at;
        if (at > start) AddToken(line.substr(start, at - start), out);
    }
}

std::unique_ptr<KeySource> MakeScriptKeySource(const std::string& scriptText) {
    auto text = std::make_unique<std::istringstream>(scriptText);
    // Moving the pointer does not move the stream it points to, so this reference stays good in
    // the new source.
    std::istream& in = *text;
    return std::make_unique<ScriptKeySource>(std::move(text), in);
}

std::unique_ptr<KeySource> MakeStreamKeySource(std::istream& in) {
    return std::make_unique<ScriptKeySource>(nullptr, in);
}

}  // namespace kw::platform
