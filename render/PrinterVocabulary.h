#pragma once
// The control strings one printer type understands, taken from the one table of
// the printer types (print/PrinterControl.h): what each string does, and the
// form-length strings read as a pattern, so that the label form lengths (the
// same command with another number of lines) are understood as well.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "print/PrinterControl.h"

namespace kw::render {

// The command sets of the printer families: types 7 and 11 take PCL; 8 and 9
// and the types derived from them (1, 2, 10) the common dot-matrix escape
// set; 3 to 6 codes of their own; 12 to 14 are plain printers.
enum class CommandSet { Plain, Pcl, DotMatrix, OwnCodes };

constexpr double kPitchNormal = 10.0;
constexpr double kPitchElite = 12.0;
constexpr double kPitchCompressed = 16.66;

// What a control string does. A byte string the type sets for several names
// does what all of them say; where they name different pitches, the pitch is
// the one the base type's printer gives those bytes (type 2's byte 15 stays
// compressed print, type 10's ESC ":" stays 12-pitch).
struct ControlMeaning {
    std::vector<print::PrinterString> names;
    std::optional<double> pitch;
    std::optional<bool> wide;
    std::optional<bool> bold;
    std::optional<bool> underline;
    bool graphicsStart = false;
    bool graphicsEnd = false;
    bool graphicsLineEnd = false;
};

// A control string found in the stream; its meaning lives in the vocabulary.
struct ControlMatch {
    std::size_t length = 0;
    const ControlMeaning* meaning = nullptr;
};

struct FormLengthMatch {
    std::size_t length = 0;
    double lines = 0;  // lines of 1/6 inch
};

class PrinterVocabulary {
  public:
    explicit PrinterVocabulary(int printerType);

    int PrinterType() const { return printerType_; }
    CommandSet Commands() const { return commands_; }
    // The bytes the type sets for a string ("" when it sets none).
    const std::string& Bytes(print::PrinterString which) const;

    // The longest control string of the type at the front of the bytes.
    std::optional<ControlMatch> Match(std::string_view bytes) const;
    // A form-length string at the front of the bytes: the type's 22- and
    // 66-line strings with any number of lines in the place of theirs.
    std::optional<FormLengthMatch> MatchFormLength(std::string_view bytes) const;
    // The raster resolution the PCL graphics start string sets (75 when it sets none).
    int RasterResolution() const { return rasterResolution_; }
    // The widest paper of the type, in points: US letter where the type's
    // compressed print puts the 124-column report on it; else the fanfold
    // paper of a wide carriage, which a shop printing its reports on such a
    // printer (plain printers at 10 pitch, compressed print that is 12 pitch)
    // uses. A printout that fits letter paper is drawn on letter paper.
    double PaperWidth() const { return paperWidth_; }
    // Commands the programs send that no control string of the type holds
    // (type 8's bar-code mode), understood and without effect on the page.
    std::optional<std::size_t> MatchOtherCommand(std::string_view bytes) const;

  private:
    struct Piece {
        enum Kind { Literal, BinaryLines, DecimalLines, DecimalAny } kind = Literal;
        std::string text;      // Literal
        int unitsPerLine = 1;  // DecimalLines
    };
    void BuildMeanings();
    void BuildFormLengthPattern();

    int printerType_;
    CommandSet commands_;
    std::vector<std::string> bytes_;                               // by PrinterString
    std::vector<std::pair<std::string, ControlMeaning>> strings_;  // longest first
    std::vector<Piece> formPattern_;                               // empty: none
    int rasterResolution_ = 75;
    double paperWidth_ = 0;
};

// The command set of a printer type (Plain outside 1-14).
CommandSet CommandSetOf(int printerType);

}  // namespace kw::render
