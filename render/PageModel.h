#pragma once
// The pages a printer would have printed: text runs with their positions and
// styles, and the graphics dots merged into rectangles. Positions are in
// points (1/72 inch) from the top left corner of the page.
#include <map>
#include <string>
#include <vector>

namespace kw::render {

constexpr double kPointsPerInch = 72.0;
constexpr double kPageWidth = 8.5 * kPointsPerInch;       // US letter
constexpr double kA4Width = 210 / 25.4 * kPointsPerInch;  // A4, for PDFs asked for on it
constexpr double kA4Height = 297 / 25.4 * kPointsPerInch;
// The fanfold paper of a wide carriage (132 columns at 10 pitch).
constexpr double kWidePageWidth = 14.875 * kPointsPerInch;
// The widest line the programs print: the 124-column report.
constexpr int kReportColumns = 124;
// Column 1 stands this far from the left edge of the paper.
constexpr double kLeftMargin = 0.25 * kPointsPerInch;

// Characters printed one after another on one line in one style: a word, or
// underlined text with its blanks (a blank that is not underlined prints
// nothing and ends a run).
struct TextRun {
    double x = 0;        // left edge of the first character
    double y = 0;        // top of the line the characters stand on
    int column = 1;      // print column of the first character (1 after a CR)
    std::string text;    // the bytes as printed (code page 437)
    double advance = 0;  // width of one character (twice the pitch's when wide)
    double pitch = 10;   // characters per inch of the pitch in force
    bool bold = false;
    bool underline = false;
    bool wide = false;

    double Right() const { return x + advance * static_cast<double>(text.size()); }
};

// A black rectangle of graphics dots.
struct GraphicsRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct Page {
    double width = kPageWidth;
    double height = 66 * 12.0;  // the form length in force when the page ended
    std::vector<TextRun> text;
    std::vector<GraphicsRect> graphics;

    bool Empty() const { return text.empty() && graphics.empty(); }
    // The text of the line whose top is y, each run at its print column
    // (blanks between runs); "" when nothing stands there.
    std::string LineTextAt(double y) const;
    // The same for line n (from 1) of a page printed at 6 lines an inch.
    std::string LineText(int n) const { return LineTextAt((n - 1) * 12.0); }
    // The runs on line n (6 lines an inch), left to right.
    std::vector<const TextRun*> RunsOnLine(int n) const;
};

// What the stream printed, and what it held that the printer does not understand.
struct Printout {
    std::vector<Page> pages;
    long skippedBytes = 0;
    std::map<std::string, long> skipped;  // each skipped sequence, shown readably, with its count
    long cutOffCharacters = 0;            // characters beyond the right edge of the paper
};

// A byte sequence shown readably: ESC, named control bytes and "text".
std::string ShowBytes(const std::string& bytes);

}  // namespace kw::render
