/*
 * Learns the control strings of one printer type and recognises them at the front of a byte
 * stream. The constructor stores the strings by name, groups them by bytes into a match list and
 * derives a form-length pattern from the short and full form strings. Only then can it ask the
 * list for the compressed pitch, which decides the paper width. The matchers change nothing and
 * return the length to step over, or nothing; a control match also points into the vocabulary,
 * which must outlive it.
 */
#include "render/PrinterVocabulary.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "print/Barcode.h"
#include "render/PageModel.h"

namespace kw::render {
namespace {

using print::PrinterString;

// Lines in the short and the full form. BuildFormLengthPattern searches the two strings for these
// values to find the place that carries the length.
constexpr int kShortLines = 22;
constexpr int kFullLines = 66;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The type at the root of a type's derivation (itself when it is not derived).
int RootType(int printerType) {
    int type = printerType;
    // The step limit ends the walk even if base types in the table formed a circle.
    for (int depth = 0; depth < print::kLastPrinterType; ++depth) {
        const int base = print::PrinterTypeTable(type).BaseType;
        if (base == 0 || base == type) break;
        type = base;
    }
    return type;
}

std::optional<double> PitchOf(PrinterString name) {
    switch (name) {
        case PrinterString::PitchNormal:
        case PrinterString::PitchEliteOff:
            return kPitchNormal;
        case PrinterString::PitchElite:
            return kPitchElite;
        case PrinterString::PitchCompressed:
            return kPitchCompressed;
        default:
            return std::nullopt;
    }
}

// A string cut into literal bytes and runs of decimal digits.
std::vector<std::pair<bool, std::string>> SplitNumbers(const std::string& s) {
    std::vector<std::pair<bool, std::string>> pieces;
    for (char c : s) {
        const bool digit = IsDigit(c);
        // Only digits join the piece before them; each other byte becomes its own piece, so
        // "ab12c" gives a, b, 12, c.
        if (pieces.empty() || pieces.back().first != digit || !digit) {
            pieces.push_back({digit, std::string(1, c)});
        } else {
            pieces.back().second.push_back(c);
        }
    }
    return pieces;
}

}  // namespace

CommandSet CommandSetOf(int printerType) {
    if (print::PrinterTypeSettings(printerType).empty()) return CommandSet::Plain;
    switch (RootType(printerType)) {
        case 7:
            return CommandSet::Pcl;
        case 8:
            return CommandSet::DotMatrix;
        case 4:
        case 6:
            return CommandSet::OwnCodes;
        default:
            return CommandSet::Plain;
    }
}

PrinterVocabulary::PrinterVocabulary(int printerType)
    : printerType_(printerType),
      commands_(CommandSetOf(printerType)),
      bytes_(print::kPrinterStringCount) {
    for (const auto& [which, bytes] : print::PrinterTypeSettings(printerType)) {
        bytes_[static_cast<size_t>(which)] = bytes;
    }
    BuildMeanings();
    BuildFormLengthPattern();

    double reportPitch = kPitchNormal;
    // Looking the string up, instead of taking kPitchCompressed, yields the pitch BuildMeanings
    // settled on where the bytes are shared with other names. An empty string matches nothing and
    // leaves 10 pitch.
    if (auto compressed = Match(Bytes(PrinterString::PitchCompressed))) {
        reportPitch = compressed->meaning->pitch.value_or(kPitchNormal);
    }
    // At 16.66 pitch 124 columns take about 7.4 inches, at 12 pitch about 10.3. The small
    // tolerance in the comparison keeps rounding from pushing an exact fit onto wide paper.
    const double reportRight = kLeftMargin + kReportColumns * kPointsPerInch / reportPitch;
    paperWidth_ = reportRight <= kPageWidth + 1e-3 ? kPageWidth : kWidePageWidth;

    // PCL: ESC "*t" n "R" in the start string sets the raster resolution.
    const std::string& start = Bytes(PrinterString::GraphicsStart);
    if (commands_ == CommandSet::Pcl) {
        const size_t at = start.find("\x1b*t");
        if (at != std::string::npos) {
            size_t end = at + 3;
            int dpi = 0;
            // The bound keeps dpi below 100000, so it cannot overflow. ESC "*t150R" gives 150;
            // without the R, or with 0, the default stays.
            while (end < start.size() && IsDigit(start[end]) && dpi < 10000) {
                dpi = dpi * 10 + (start[end++] - '0');
            }
            if (end < start.size() && start[end] == 'R' && dpi > 0) rasterResolution_ = dpi;
        }
    }
}

const std::string& PrinterVocabulary::Bytes(PrinterString which) const {
    return bytes_[static_cast<size_t>(which)];
}

void PrinterVocabulary::BuildMeanings() {
    // Keyed by bytes, so names that share a string add to one meaning. If they contradict each
    // other on an attribute, the later name in enum order wins.
    std::map<std::string, ControlMeaning> byBytes;
    for (int i = 0; i < print::kPrinterStringCount; ++i) {
        const auto name = static_cast<PrinterString>(i);
        const std::string& bytes = bytes_[static_cast<size_t>(i)];
        if (bytes.empty()) continue;  // sends nothing
        ControlMeaning& meaning = byBytes[bytes];
        meaning.names.push_back(name);
        switch (name) {
            case PrinterString::WideOn:
                meaning.wide = true;
                break;
            case PrinterString::WideOff:
                meaning.wide = false;
                break;
            case PrinterString::BoldOn:
                meaning.bold = true;
                break;
            case PrinterString::BoldOff:
                meaning.bold = false;
                break;
            case PrinterString::UnderlineOn:
                meaning.underline = true;
                break;
            case PrinterString::UnderlineOff:
                meaning.underline = false;
                break;
            case PrinterString::GraphicsStart:
                meaning.graphicsStart = true;
                break;
            case PrinterString::GraphicsEnd:
                meaning.graphicsEnd = true;
                break;
            case PrinterString::GraphicsLineEnd:
                meaning.graphicsLineEnd = true;
                break;
            default:
                break;
        }
    }

    // The pitch of bytes set for several pitch names: the base type's reading first.
    const int base = print::PrinterTypeTable(printerType_).BaseType;
    const auto baseSettings =
        base != 0 ? print::PrinterTypeSettings(base) : std::map<PrinterString, std::string>{};
    for (auto& [bytes, meaning] : byBytes) {
        std::optional<double> pitch;
        // Only the direct base type is asked, and the first of its names, in enum order, that has
        // these bytes and a pitch decides.
        for (const auto& [name, baseBytes] : baseSettings) {
            if (baseBytes == bytes && PitchOf(name)) {
                pitch = PitchOf(name);
                break;
            }
        }
        // Without an answer from the base, the type's own first pitch name decides; strings with
        // no pitch name keep nullopt.
        for (PrinterString name : meaning.names) {
            if (!pitch) pitch = PitchOf(name);
        }
        meaning.pitch = pitch;
    }

    for (auto& entry : byBytes) strings_.push_back(std::move(entry));
    // Match takes the first hit, so a string that begins another must come after it: with "A" and
    // "AB" set, "ABC" has to match "AB".
    std::stable_sort(strings_.begin(), strings_.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

void PrinterVocabulary::BuildFormLengthPattern() {
    const std::string& shortForm = Bytes(PrinterString::FormShort);
    const std::string& fullForm = Bytes(PrinterString::FormFull);
    if (shortForm.empty() || fullForm.empty()) return;

    // The number of lines as one byte: the strings differ in that byte only.
    if (shortForm.size() == fullForm.size()) {
        std::vector<size_t> differ;
        for (size_t i = 0; i < shortForm.size(); ++i) {
            if (shortForm[i] != fullForm[i]) differ.push_back(i);
        }
        // For example, ESC "C" 22 against ESC "C" 66 leaves two literal bytes, one count byte and
        // an empty literal, which matches without using any input.
        if (differ.size() == 1 && shortForm[differ[0]] == kShortLines &&
            fullForm[differ[0]] == kFullLines) {
            const size_t at = differ[0];
            formPattern_ = {{Piece::Literal, shortForm.substr(0, at)},
                            {Piece::BinaryLines, ""},
                            {Piece::Literal, shortForm.substr(at + 1)}};
            return;
        }
    }

    // The number of lines in decimal digits (possibly in smaller units, with
    // further numbers that follow from it).
    const auto shortPieces = SplitNumbers(shortForm);
    const auto fullPieces = SplitNumbers(fullForm);
    if (shortPieces.size() != fullPieces.size()) return;
    std::vector<Piece> pattern;
    bool haveLines = false;
    for (size_t i = 0; i < shortPieces.size(); ++i) {
        const auto& [isNumber, text] = shortPieces[i];
        if (isNumber != fullPieces[i].first) return;
        // A number equal in both strings does not depend on the form length, so it joins the
        // literal text around it.
        if (!isNumber || text == fullPieces[i].second) {
            if (!isNumber && text != fullPieces[i].second) return;
            if (!pattern.empty() && pattern.back().kind == Piece::Literal) {
                pattern.back().text += text;
            } else {
                pattern.push_back({Piece::Literal, text});
            }
            continue;
        }
        // Six digits keep std::stoi within int, and MatchFormLength reads no more than six either.
        if (text.size() > 6 || fullPieces[i].second.size() > 6) return;
        const int a = std::stoi(text);
        const int b = std::stoi(fullPieces[i].second);
        // The line count is the first differing number that is the same multiple of 22 and of 66:
        // 1056 and 3168 both give 48 units a line. Excluding 0 avoids a later division by zero;
        // other differing numbers may take any value.
        if (!haveLines && a % kShortLines == 0 && b % kFullLines == 0 &&
            a / kShortLines == b / kFullLines && a > 0) {
            pattern.push_back({Piece::DecimalLines, "", a / kShortLines});
            haveLines = true;
        } else {
            pattern.push_back({Piece::DecimalAny, ""});
        }
    }
    if (haveLines) formPattern_ = std::move(pattern);
}

std::optional<ControlMatch> PrinterVocabulary::Match(std::string_view bytes) const {
    for (const auto& [controlBytes, meaning] : strings_) {
        if (bytes.substr(0, controlBytes.size()) == controlBytes) {
            return ControlMatch{controlBytes.size(), &meaning};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> PrinterVocabulary::MatchOtherCommand(std::string_view bytes) const {
    if (printerType_ == 8 &&
        bytes.substr(0, print::kType8BarcodeMode.size()) == print::kType8BarcodeMode) {
        return print::kType8BarcodeMode.size();
    }
    return std::nullopt;
}

std::optional<FormLengthMatch> PrinterVocabulary::MatchFormLength(std::string_view bytes) const {
    if (formPattern_.empty()) return std::nullopt;
    size_t at = 0;
    double lines = 0;
    for (const Piece& piece : formPattern_) {
        switch (piece.kind) {
            case Piece::Literal:
                // The index never passes the end of bytes, so substr cannot throw; input that ends
                // too soon merely compares unequal.
                if (bytes.substr(at, piece.text.size()) != piece.text) return std::nullopt;
                at += piece.text.size();
                break;
            case Piece::BinaryLines:
                if (at >= bytes.size()) return std::nullopt;
                lines = static_cast<unsigned char>(bytes[at++]);
                break;
            case Piece::DecimalLines:
            case Piece::DecimalAny: {
                const size_t first = at;
                long value = 0;
                while (at < bytes.size() && IsDigit(bytes[at]) && at - first < 6) {
                    value = value * 10 + (bytes[at++] - '0');
                }
                if (at == first) return std::nullopt;
                if (piece.kind == Piece::DecimalLines) {
                    // With 48 units a line, 1584 gives 33 lines; a remainder stays as a fraction.
                    lines = static_cast<double>(value) / piece.unitsPerLine;
                }
                break;
            }
        }
    }
    return FormLengthMatch{at, lines};
}

}  // namespace kw::render
