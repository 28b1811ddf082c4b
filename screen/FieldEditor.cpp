/*
 * Edits one input field on the screen: keystrokes replace a template of underscores, and the
 * result is left in s.input.LastEntry. EditField turns the type text into a Kind, which selects
 * the template, the length limit, the accepted characters and the finished display. On entry the
 * first character of LastEntry serves as a keystroke, so InputField empties it; on return it holds
 * the typed text or an exit key's name. Exit keys are sought in the active key tables by binary
 * search.
 */
#include "screen/FieldEditor.h"

#include <algorithm>
#include <climits>

#include "base/DecimalReal.h"
#include "platform/ProgramEnd.h"
#include "screen/TextFormat.h"

namespace kw::screen {

namespace {

constexpr std::size_t kEditBufferSize = 66;
constexpr const char* kUndefinedTable = " TABLE STRING REFERS TO UNDEFINED TABLE";

enum class Kind { Key, YesNo, Text, Date, PosInt, Int, PosReal, Real };

Kind KindOf(std::string_view type) {
    if (type == "K") return Kind::Key;
    if (type == "L") return Kind::YesNo;
    if (type == "D") return Kind::Date;
    if (type == "PI") return Kind::PosInt;
    if (type == "I") return Kind::Int;
    if (type == "PF" || type == "PR") return Kind::PosReal;
    if (type == "F" || type == "R") return Kind::Real;
    return Kind::Text;  // "A", and any type the editor does not know
}

bool IsSigned(Kind kind) { return kind == Kind::Int || kind == Kind::Real; }

// The underscores shown before anything is typed.
std::string Template(Kind kind, int width, int decimals) {
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    const std::string fraction =
        decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '_') : "";
    switch (kind) {
        case Kind::Key:
        case Kind::YesNo:
            return "_";
        case Kind::Date:
            return "__/__/__";
        case Kind::Int:
            // The extra place is for the minus sign.
            return std::string(w + 1, '_');
        case Kind::PosReal:
            return std::string(w, '_') + fraction;
        case Kind::Real:
            return std::string(w + 1, '_') + fraction;
        default:
            return std::string(w, '_');
    }
}

// The count of characters that makes the field full (never for "K").
std::size_t FullLength(Kind kind, int width, int decimals) {
    long full = width;
    switch (kind) {
        case Kind::Key:
            return SIZE_MAX;
        case Kind::Date:
            full = 6;
            break;
        case Kind::Int:
            full = width + 1L;
            break;
        case Kind::PosReal:
            full = width + 1L + decimals;
            break;
        case Kind::Real:
            // Minus sign and point count as well: width 5 with 2 decimals gives 9, the length of
            // "-12345.67".
            full = width + 2L + decimals;
            break;
        default:
            break;
    }
    return static_cast<std::size_t>(std::clamp(full, 0L, static_cast<long>(kEditBufferSize)));
}

// Screen column of the n-th character (from 1); a date skips its slashes.
int Position(Kind kind, int col, std::size_t n) {
    int pos = col + static_cast<int>(n) - 1;
    // With col 10 the third digit goes to column 13 and the fifth to 16, past the slashes at 12
    // and 15.
    if (kind == Kind::Date) pos += n >= 5 ? 2 : (n >= 3 ? 1 : 0);
    return pos;
}

// The number checks of the number types over what is typed already.
bool NumberAllows(const std::string& typed, char c, int width, int decimals) {
    // The digits before and after the point are limited separately. With width 3 and 2 decimals,
    // "123" refuses a fourth digit but takes a point, and "-12.5" takes one more digit.
    const std::size_t point = typed.find('.');
    const auto digits = [](std::string_view part) {
        return std::count_if(part.begin(), part.end(), [](char d) { return d >= '0' && d <= '9'; });
    };
    if (c == '-') return typed.empty();
    if (c == '.') return point == std::string::npos;
    if (point != std::string::npos)
        return digits(std::string_view(typed).substr(point + 1)) < decimals;
    return digits(typed) < width;
}

// The character a key adds to the field, or 0 when the type refuses it.
char Accepted(Kind kind, const std::string& typed, int c, int width, int decimals) {
    const bool digit = c >= '0' && c <= '9';
    switch (kind) {
        case Kind::Key:
            return 0;
        case Kind::YesNo:
            if (c == 'y' || c == 'n') c -= 0x20;
            return c == 'Y' || c == 'N' ? static_cast<char>(c) : 0;
        case Kind::Text:
            return c >= 32 && c <= 125 ? static_cast<char>(c) : 0;
        case Kind::Date:
        // No digit count is needed here; EditField stops these kinds at FullLength.
        case Kind::PosInt:
            return digit ? static_cast<char>(c) : 0;
        default:
            break;
    }
    const bool allowedChar = digit || (c == '-' && IsSigned(kind)) ||
                             (c == '.' && (kind == Kind::PosReal || kind == Kind::Real));
    if (!allowedChar || !NumberAllows(typed, static_cast<char>(c), width, decimals)) return 0;
    return static_cast<char>(c);
}

// The decimal number of a key code text; 0 (a key to ignore) for anything else.
int KeyNumber(const std::string& code) {
    if (code.empty() || code.size() > 3) return 0;
    int n = 0;
    for (char d : code) {
        if (d < '0' || d > '9') return 0;
        n = n * 10 + (d - '0');
    }
    return n;
}

// A key code text right-justified with blanks to 3 characters, keeping its last 3.
std::string Justify3(const std::string& code) {
    // Equal lengths let plain string comparison order the codes: a blank sorts below any digit, so
    // "  9" comes before " 13".
    const std::string padded = "   " + code;
    return padded.substr(padded.size() - 3);
}

bool AnyTableActive(const std::string& tables) {
    return std::any_of(tables.begin(), tables.end(), [](char t) { return t != '0'; });
}

// The value in its finished form, as it is shown over the template.
std::string Finished(Kind kind, const std::string& typed, int width, int decimals) {
    int mode = 1;
    std::string text = typed;
    switch (kind) {
        case Kind::Date:
            // The digits 010224 show as 01/02/24. The std::min bounds keep substr from throwing on
            // a shorter text.
            return text.substr(0, 2) + "/" + text.substr(std::min<std::size_t>(2, text.size()), 2) +
                   "/" + text.substr(std::min<std::size_t>(4, text.size()), 2);
        case Kind::Text:
            PadLeft(mode, width, 0, text);
            return text;
        case Kind::YesNo:
        case Kind::Key:
            return text;
        default:
            break;
    }
    int fieldWidth = IsSigned(kind) ? width + 1 : width;
    if (kind == Kind::PosInt || kind == Kind::Int || decimals <= 0) {
        mode = 2;  // a whole number that is zero or empty shows as "0"
        PadRight(mode, fieldWidth, 0, text);
        return text;
    }
    // Only the display passes through DecimalReal; LastEntry keeps the characters as typed.
    base::DecimalReal value = base::DecimalReal::FromText(typed);
    FormatDecimal(text, fieldWidth, decimals, value);
    return text;
}

}  // namespace

void InputField(Screen& s, int col, int row, std::string_view type, int width, int decimals) {
    s.input.LastEntry.clear();
    EditField(s, col, row, type, width, decimals);
}

void EditField(Screen& s, int col, int row, std::string_view type, int width, int decimals) {
    // Template, echo and finished value all use the changed row, so a field asked for on row 24
    // appears on row 25.
    if (row == 24) row = 25;
    const Kind kind = KindOf(type);
    const std::size_t full = FullLength(kind, width, decimals);
    Video& video = s.video;
    InputState& input = s.input;
    std::string typed;

    video.SetAttribute(1);
    video.WriteText(row, col, Template(kind, width, decimals));
    video.PlaceCursor(row, col);

    std::string pending;  // the first keystroke handed over in LastEntry
    if (!input.LastEntry.empty()) {
        // Rewritten as a decimal code, "A" becoming "65", so that it takes the same path as a code
        // from ReadKey. The cast keeps characters above 127 positive.
        pending = std::to_string(static_cast<unsigned char>(input.LastEntry[0]));
        input.LastEntry.clear();
    }

    std::string keyName;
    bool special = false;
    for (;;) {
        std::string k;
        if (!pending.empty()) {
            k.swap(pending);
        } else {
            k = s.keyboard.ReadKey();
        }

        // Special keys act only on an empty field; extended keys only as special keys.
        const bool extended = k.size() == 3 && k[0] == '0';
        int c = 0;
        if (extended && (!typed.empty() || !AnyTableActive(input.ExitKeyTables))) {
            c = 0;
        } else if (!typed.empty()) {
            c = KeyNumber(k);
        } else {
            bool found = false;
            LookupExitKey(s, k, keyName, found);
            if (found) {
                special = true;
                break;
            }
            c = extended ? 0 : KeyNumber(k);
        }

        // A "K" field adds no characters and ignores Enter; only an exit key leaves the loop, so
        // the caller needs an active table that holds one.
        if (kind == Kind::Key) continue;
        if (c == 13) {
            // An unfinished date ignores Enter, so an empty one can be left only by an exit key.
            if (kind == Kind::Date && typed.size() < 6) continue;
            break;
        }
        if (c == 8) {
            if (!typed.empty()) {
                // Taken before pop_back, because the size then still names the column of the
                // character to remove.
                const int pos = Position(kind, col, typed.size());
                typed.pop_back();
                video.WriteText(row, pos, "_");
                video.PlaceCursor(row, pos);
            }
        } else if (c != 0 && typed.size() < full) {
            const char ch = Accepted(kind, typed, c, width, decimals);
            if (ch != 0) {
                typed.push_back(ch);
                const int pos = Position(kind, col, typed.size());
                if (input.EchoOn) {
                    video.WriteText(row, pos, std::string(1, ch));
                } else {
                    // Without echo the underscore stays and only the cursor moves, so the typed
                    // character is not shown.
                    video.PlaceCursor(row, pos);
                }
                if (kind == Kind::Date && (typed.size() == 2 || typed.size() == 4)) {
                    video.WriteText(row, pos + 1, "/");
                }
            }
        }
        if (input.AutoExitWhenFull && typed.size() >= full) break;
    }

    if (special) {
        input.LastEntry = keyName;  // the screen stays as it is
    } else {
        input.LastEntry = typed;
        if (input.EchoOn) {
            video.SetAttribute(1);
            video.WriteText(row, col, Finished(kind, typed, width, decimals));
            video.PlaceCursor(row, col);
        }
    }
    // Runs on both ways out, after the last use of the input flags.
    input.ResetOneShots();
}

void LookupExitKey(Screen& s, const std::string& code, std::string& name, bool& found) {
    const std::string& tables = s.input.ExitKeyTables;
    // Character i stands for table i + 1: "010" searches table 2 alone. Lower tables win, since
    // the loop stops at the first hit.
    for (std::size_t i = 0; i < tables.size() && !found; ++i) {
        if (tables[i] != '0') SearchKeyTable(s, code, name, static_cast<int>(i) + 1, found);
    }
}

void SearchKeyTable(Screen& s, const std::string& code, std::string& name, int table, bool& found) {
    // An active mark beyond the loaded tables ends the program through the exception; substr(1)
    // drops the leading blank of the screen text.
    if (table > s.keyTables.TableCount()) {
        s.video.PrintAtCursor(kUndefinedTable, true);
        throw platform::ProgramEnd{platform::kExitFatal, std::string(kUndefinedTable).substr(1),
                                   ""};
    }
    const std::string key = Justify3(code);
    name.clear();
    if (table < 1) return;
    const auto& entries = s.keyTables.tables[static_cast<std::size_t>(table)];
    // The entries must be in ascending order of their justified codes, or the halving misses keys.
    // With three entries the search tries 2, then 1 or 3; an empty table skips the loop and leaves
    // found unchanged.
    int low = 1;
    int high = static_cast<int>(entries.size());
    while (low <= high) {
        const int middle = (low + high) / 2;
        const KeyEntry& entry = entries[static_cast<std::size_t>(middle - 1)];
        const std::string entryKey = Justify3(entry.code);
        if (key == entryKey) {
            name = entry.name;
            found = true;
            return;
        }
        if (key < entryKey) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
}

}  // namespace kw::screen
