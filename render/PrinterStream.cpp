/*
 * Replays a byte stream as the printer would and collects the pages it leaves. Step takes one item
 * at the read position: a control string known to the vocabulary, a paper movement, a printed
 * character or an unknown sequence to be noted and skipped. Text and graphics share one print
 * position, and both put their marks on the page being built. Line feeds past the form and form
 * feeds move that page to the result. Control strings are consumed before they are applied,
 * because graphics commands go on to read their data from the stream.
 */
#include "render/PrinterStream.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "render/PrinterVocabulary.h"

namespace kw::render {
namespace {

using print::PrinterString;

constexpr char kEsc = 27;
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kFormFeed = 12;
constexpr double kLinePoints = 12.0;   // 1/6 inch
constexpr double kColumnPoints = 1.2;  // 60 graphics columns an inch
constexpr double kDotPoints = 1.0;     // a needle dot is 1/72 inch high
constexpr double kSevenDotRow = 7.0;   // the row of the 7-needle families
constexpr double kEpsilon = 1e-6;
constexpr size_t kMaxSkippedShown = 40;  // longest sequence shown in the skip list

class Interpreter {
  public:
    // The stream is viewed, not copied, so its bytes must stay alive until Run returns.
    Interpreter(int printerType, std::string_view in) : vocab_(printerType), in_(in) {}

    Printout Run() {
        while (pos_ < in_.size()) Step();
        CloseRun();
        // Text after the last form feed still makes a page, while a stream that ends with a form
        // feed gets no extra blank one.
        if (!page_.Empty()) FinishPage();
        // A wide carriage takes letter paper for a printout that fits it
        // (statements, labels): the wide fanfold only where a line needs it.
        if (rightmost_ <= kPageWidth + 1e-3) {
            // The width is decided for the whole printout, so one line that needs the wide paper
            // keeps every page wide.
            for (Page& page : out_.pages) page.width = std::min(page.width, kPageWidth);
        }
        // The result is moved out, so an Interpreter is good for one Run.
        return std::move(out_);
    }

  private:
    void Step() {
        const std::string_view rest = in_.substr(pos_);
        // The vocabulary is asked before single bytes are looked at, since a control string may
        // begin with a byte that would mean something else alone.
        if (auto form = vocab_.MatchFormLength(rest)) {
            if (form->lines > 0) {
                // Takes effect on the page in progress: the next line feed and FinishPage both use
                // the new length.
                formLines_ = form->lines;
            } else {
                Skip(form->length);  // a form of no length: the printer keeps its own
                return;
            }
            pos_ += form->length;
            return;
        }
        if (auto other = vocab_.MatchOtherCommand(rest)) {
            pos_ += *other;
            return;
        }
        if (auto control = vocab_.Match(rest)) {
            const std::string_view bytes = rest.substr(0, control->length);
            // The position moves past the string first; Apply may then read graphics data that
            // follows it and move the position further.
            pos_ += control->length;
            Apply(*control->meaning, bytes);
            return;
        }
        const char c = rest.front();
        if (c == kCr) {
            CarriageReturn();
        } else if (c == kLf) {
            LineFeed(lineSpacing_);
        } else if (c == kFormFeed) {
            FormFeed();
        } else if (IsPrinted(c)) {
            PrintCharacter(c);
        } else {
            SkipUnknown();
            return;
        }
        ++pos_;
    }

    static bool IsPrinted(char c) {
        // Compared as unsigned, because code page 437 characters from 128 up can be negative as
        // char and would fail the test.
        const auto b = static_cast<unsigned char>(c);
        return b >= 32 && b != 127;
    }

    // --- control strings -------------------------------------------------

    void Apply(const ControlMeaning& meaning, std::string_view bytes) {
        // Only the settings the string names are changed. The open run is left alone here:
        // PrintCharacter compares styles and starts a new run when they differ.
        if (meaning.pitch) pitch_ = *meaning.pitch;
        if (meaning.wide) wide_ = *meaning.wide;
        if (meaning.bold) bold_ = *meaning.bold;
        if (meaning.underline) underline_ = *meaning.underline;
        if (!meaning.graphicsStart && !meaning.graphicsEnd && !meaning.graphicsLineEnd) return;
        CloseRun();
        switch (vocab_.Commands()) {
            case CommandSet::DotMatrix:
                // In this family the graphics strings are made of several escape commands, so
                // their own bytes are worked through. The other families need only the meaning.
                RunDotMatrixCommands(bytes);
                break;
            case CommandSet::Pcl:
                if (meaning.graphicsStart) RasterRow();
                break;
            case CommandSet::OwnCodes:
                if (meaning.graphicsStart) ColumnsToLineEnd();
                if (meaning.graphicsLineEnd) SevenDotLineEnd();
                break;
            case CommandSet::Plain:
                break;
        }
    }

    // The common dot-matrix escape set inside the graphics strings.
    void RunDotMatrixCommands(std::string_view bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == kCr) {
                CarriageReturn();
            } else if (c == kLf) {
                LineFeed(lineSpacing_);
            } else if (c == kEsc && i + 1 < bytes.size()) {
                const char command = bytes[++i];
                if (command == '1') {
                    lineSpacing_ = 7.0;
                } else if (command == '2') {
                    // ESC "A" n only arms a spacing of n points, and ESC "2" puts it in force
                    // once. After ESC "A" 8, the first ESC "2" gives 8 points, and a second one
                    // goes back to 12.
                    lineSpacing_ = armedSpacing_.value_or(kLinePoints);
                    armedSpacing_.reset();
                } else if (command == 'A' && i + 1 < bytes.size()) {
                    armedSpacing_ = static_cast<unsigned char>(bytes[++i]);
                } else if (command == 'K' && i + 1 == bytes.size()) {
                    CountedColumns();
                } else {
                    Note(std::string(bytes.substr(i - 1, 2)));
                }
            } else {
                Note(std::string(1, c));
            }
        }
    }

    // ESC "K" n1 n2 and the columns, read from the stream.
    void CountedColumns() {
        if (pos_ + 2 > in_.size()) {
            Skip(in_.size() - pos_);
            return;
        }
        // The count has its low byte first: 44 and 1 mean 44 + 256 = 300 columns.
        const size_t count = static_cast<unsigned char>(in_[pos_]) +
                             256u * static_cast<unsigned char>(in_[pos_ + 1]);
        pos_ += 2;
        // A stream that breaks off inside the data draws the columns that did arrive.
        const size_t available = std::min(count, in_.size() - pos_);
        DrawColumns(in_.substr(pos_, available));
        pos_ += available;
    }

    // Types 3 to 6: columns up to the line-end (or end) string.
    void ColumnsToLineEnd() {
        const std::string& lineEnd = vocab_.Bytes(PrinterString::GraphicsLineEnd);
        const std::string& end = vocab_.Bytes(PrinterString::GraphicsEnd);
        size_t stop = pos_;
        while (stop < in_.size()) {
            const std::string_view rest = in_.substr(stop);
            // An empty string would match at once and stop the search before any column, so
            // strings the printer lacks are left out. If neither string turns up, the columns run
            // to the end of the stream.
            if ((!lineEnd.empty() && rest.substr(0, lineEnd.size()) == lineEnd) ||
                (!end.empty() && rest.substr(0, end.size()) == end)) {
                break;
            }
            ++stop;
        }
        DrawColumns(in_.substr(pos_, stop - pos_));
        // Stops in front of the string found, not behind it, so that Step reads it as a control of
        // its own.
        pos_ = stop;
    }

    // Steps 7 points down, so columns that use the top seven dots meet the row above without a gap
    // and AddRow can join them.
    void SevenDotLineEnd() {
        CarriageReturn();
        LineFeed(kSevenDotRow);
    }

    // PCL: n "W" and n bytes of one raster row after the start string.
    void RasterRow() {
        size_t at = pos_;
        size_t count = 0;
        // At most six digits are taken, which keeps the count below a million.
        while (at < in_.size() && in_[at] >= '0' && in_[at] <= '9' && at - pos_ < 6) {
            count = count * 10 + static_cast<size_t>(in_[at++] - '0');
        }
        // Without a number and "W" the position is not moved, and Step reads these bytes as
        // ordinary input.
        if (at == pos_ || at >= in_.size() || in_[at] != 'W') return;  // raster mode only
        pos_ = at + 1;
        const size_t available = std::min(count, in_.size() - pos_);
        const std::string_view row = in_.substr(pos_, available);
        pos_ += available;

        const double dot = kPointsPerInch / vocab_.RasterResolution();
        std::vector<GraphicsRect> rects;
        const double left = kLeftMargin + x_;
        for (size_t bit = 0; bit < row.size() * 8; ++bit) {
            // The high bit is the leftmost dot: bit 9 of the row is 0x40 in the second byte.
            if (!(static_cast<unsigned char>(row[bit / 8]) & (0x80 >> (bit % 8)))) continue;
            const double dotX = left + static_cast<double>(bit) * dot;
            if (!ClipGraphics(dotX + dot)) continue;
            // Neighbouring dots grow one rectangle, so a byte 0xE0 gives a single rectangle three
            // dots wide.
            if (!rects.empty() && std::fabs(rects.back().x + rects.back().width - dotX) < 1e-3) {
                rects.back().width += dot;
            } else {
                rects.push_back({dotX, y_, dot, dot});
            }
        }
        AddRow(rects);
        CarriageReturn();
        // Moves down by exactly one dot, so the next row touches this one. The feed can also
        // finish the page.
        LineFeed(dot);
    }

    // Columns of 8 dots, the top dot in the high bit, from the print position.
    void DrawColumns(std::string_view columns) {
        std::vector<GraphicsRect> rects;
        for (size_t i = 0; i < columns.size(); ++i) {
            const double columnX = kLeftMargin + x_ + static_cast<double>(i) * kColumnPoints;
            const auto dots = static_cast<unsigned char>(columns[i]);
            // Blank columns are passed over before the clipping test, so they neither widen the
            // printout nor count as cut off.
            if (dots == 0 || !ClipGraphics(columnX + kColumnPoints)) continue;
            for (int bit = 7; bit >= 0;) {
                if (!(dots & (1 << bit))) {
                    --bit;
                    continue;
                }
                // Walks down one unbroken stretch of dots. For 0x70 the stretch starts at bit 6,
                // so top is 1; the walk stops at bit 3, and the height is 7 - 3 - 1 = 3 dots.
                const int top = 7 - bit;
                while (bit >= 0 && (dots & (1 << bit))) --bit;
                const double rectY = y_ + top * kDotPoints;
                const double height = (7 - bit - top) * kDotPoints;
                // Next to the same dots of the column before: one rectangle.
                bool merged = false;
                for (auto& r : rects) {
                    // Only a rectangle that ends where this column starts, with the same top and
                    // height, can be widened and still be a rectangle.
                    if (std::fabs(r.x + r.width - columnX) < 1e-3 &&
                        std::fabs(r.y - rectY) < 1e-6 && std::fabs(r.height - height) < 1e-6) {
                        r.width += kColumnPoints;
                        merged = true;
                        break;
                    }
                }
                if (!merged) rects.push_back({columnX, rectY, kColumnPoints, height});
            }
        }
        AddRow(rects);
        // Blank and clipped columns move the position too, so whatever follows on the line keeps
        // its place.
        x_ += static_cast<double>(columns.size()) * kColumnPoints;
    }

    bool ClipGraphics(double right) {
        // Noted before clipping, so dots beyond the paper also count when Run decides on the page
        // width.
        rightmost_ = std::max(rightmost_, right);
        if (right <= vocab_.PaperWidth() + 1e-3) return true;
        ++out_.cutOffCharacters;
        return false;
    }

    // Adds a row of rectangles to the page, joined with the rectangles of the
    // rows above that they touch or overlap (the rows of one bar).
    void AddRow(const std::vector<GraphicsRect>& row) {
        for (const GraphicsRect& r : row) {
            bool joined = false;
            // Searched from the newest rectangle back, as the row above was added last. Only equal
            // left edges and widths are joined: 1 point high at y 0 and 1 point high at y 1 become
            // one rectangle 2 points high.
            for (auto it = page_.graphics.rbegin(); it != page_.graphics.rend(); ++it) {
                GraphicsRect& g = *it;
                if (std::fabs(g.x - r.x) < 1e-3 && std::fabs(g.width - r.width) < 1e-3 &&
                    r.y <= g.y + g.height + 1e-6 && r.y + r.height >= g.y - 1e-6) {
                    const double top = std::min(g.y, r.y);
                    const double bottom = std::max(g.y + g.height, r.y + r.height);
                    g.y = top;
                    g.height = bottom - top;
                    joined = true;
                    break;
                }
            }
            if (!joined) page_.graphics.push_back(r);
        }
    }

    // --- text and paper movement --------------------------------------------

    double Advance() const { return kPointsPerInch / pitch_ * (wide_ ? 2.0 : 1.0); }

    void PrintCharacter(char c) {
        // At pitch 10 a character is 7.2 points wide, and 14.4 when wide.
        const double advance = Advance();
        const double left = kLeftMargin + x_;
        // The position moves before any early return, so blanks and characters lost at the edge
        // still take up their column.
        x_ += advance;
        ++column_;
        // Plain trailing blanks do not count, so they cannot force the wide paper.
        if (c != ' ' || underline_) rightmost_ = std::max(rightmost_, left + advance);
        if (left + advance > vocab_.PaperWidth() + 1e-3) {
            // Blanks beyond the edge print nothing: only lost characters count.
            if (c != ' ' || underline_) ++out_.cutOffCharacters;
            CloseRun();
            return;
        }
        TextRun* run = openRun_ >= 0 ? &page_.text[static_cast<size_t>(openRun_)] : nullptr;
        // A character joins the open run only if it starts where the run ends, on the same line
        // and in the same style. Any difference starts a new run, as a run has one style
        // throughout.
        const bool fits = run && std::fabs(run->Right() - left) < 1e-3 &&
                          std::fabs(run->y - y_) < kEpsilon && run->pitch == pitch_ &&
                          run->wide == wide_ && run->bold == bold_ && run->underline == underline_;
        if (c == ' ' && !underline_) {
            // A blank that is not underlined prints nothing: it ends the run.
            CloseRun();
            return;
        }
        if (fits) {
            run->text.push_back(c);
            return;
        }
        CloseRun();
        TextRun added;
        added.x = left;
        added.y = y_;
        // The column was already counted up above, so the character's own column is one less.
        added.column = column_ - 1;
        added.text = std::string(1, c);
        added.advance = advance;
        added.pitch = pitch_;
        added.bold = bold_;
        added.underline = underline_;
        added.wide = wide_;
        page_.text.push_back(added);
        // Kept as an index rather than a pointer, since adding runs can move the vector's
        // contents.
        openRun_ = static_cast<int>(page_.text.size()) - 1;
    }

    void CloseRun() { openRun_ = -1; }

    void CarriageReturn() {
        CloseRun();
        x_ = 0;
        column_ = 1;
    }

    void LineFeed(double points) {
        CloseRun();
        // The horizontal position stays as it is: a line feed alone does not return the carriage.
        y_ += points;
        const double formHeight = formLines_ * kLinePoints;
        // On a form of 66 lines the height is 792 points, so the 66th feed of 12 points ends the
        // page and leaves the position at 0. A feed longer than the form ends several pages. The
        // tolerance absorbs rounding from adding up fractional steps.
        while (formHeight > 0 && y_ >= formHeight - kEpsilon) {
            FinishPage();
            y_ -= formHeight;
            if (std::fabs(y_) < kEpsilon) y_ = 0;
        }
    }

    // The page is added even if it is blank, since the printer feeds the sheet all the same.
    // Pitch, style and line spacing carry over to the next page.
    void FormFeed() {
        CloseRun();
        FinishPage();
        x_ = 0;
        y_ = 0;
        column_ = 1;
    }

    void FinishPage() {
        // The open run is an index into this page's text, so it must be dropped before the page is
        // moved away.
        CloseRun();
        page_.height = formLines_ * kLinePoints;
        // The full paper width for now; Run may narrow it once the whole stream has been read.
        page_.width = vocab_.PaperWidth();
        out_.pages.push_back(std::move(page_));
        page_ = Page{};
    }

    // --- bytes not understood -----------------------------------------------

    void Note(const std::string& bytes) {
        out_.skippedBytes += static_cast<long>(bytes.size());
        // The byte count is of the full sequence, but the key holds only its beginning, so long
        // sequences that begin alike share one entry.
        out_.skipped[ShowBytes(bytes.substr(0, kMaxSkippedShown))] += 1;
    }

    void Skip(size_t length) {
        Note(std::string(in_.substr(pos_, length)));
        pos_ += length;
    }

    // One unknown command, its length by the family's command grammar.
    void SkipUnknown() {
        if (in_[pos_] != kEsc || pos_ + 1 >= in_.size() || vocab_.Commands() == CommandSet::Plain) {
            // With no escape command to measure, one byte is dropped and reading goes on at the
            // next.
            Skip(1);
            return;
        }
        const std::string_view rest = in_.substr(pos_);
        size_t length = 2;
        const char command = rest[1];
        switch (vocab_.Commands()) {
            case CommandSet::Pcl:
                length = PclCommandLength(rest);
                break;
            case CommandSet::OwnCodes:
                // ESC, a letter and its comma-separated parameters up to "$".
                if (rest.size() > 2 && rest[2] == ',') {
                    const size_t dollar = rest.find('$', 2);
                    // ESC "B" ",5$" has its "$" at index 4, so 5 bytes are skipped. With no "$" in
                    // reach only ESC and the letter go.
                    if (dollar != std::string_view::npos && dollar < 64) length = dollar + 1;
                }
                break;
            case CommandSet::DotMatrix:
                // ESC, a letter and an on/off parameter when one follows.
                if (command >= 'A' && rest.size() > 2 &&
                    (rest[2] == '0' || rest[2] == '1' || rest[2] == 0 || rest[2] == 1)) {
                    length = 3;
                }
                break;
            case CommandSet::Plain:
                break;
        }
        Skip(std::min(length, rest.size()));
    }

    // A PCL escape sequence: ESC and one character, or ESC, a parameterised
    // group and its values up to the upper-case terminator (with the data
    // bytes of a "W" transfer).
    static size_t PclCommandLength(std::string_view rest) {
        const auto isParameterised = [](char c) { return c >= 0x21 && c <= 0x2f; };
        if (!isParameterised(rest[1])) return 2;
        // ESC "&l1O" reads the value 1 from index 3, then the upper-case "O" as terminator, and
        // gives a length of 5. A lower-case letter ends one value and lets another follow in the
        // same group.
        size_t at = 3;  // ESC, the parameterised character and the group character
        while (at < rest.size()) {
            size_t value = 0;
            const size_t first = at;
            while (at < rest.size() && ((rest[at] >= '0' && rest[at] <= '9') || rest[at] == '.' ||
                                        rest[at] == '+' || rest[at] == '-')) {
                // Further digits are ignored once the value reaches a million, so a long run of
                // digits cannot overflow it.
                if (rest[at] >= '0' && rest[at] <= '9' && value < 1000000)
                    value = value * 10 + static_cast<size_t>(rest[at] - '0');
                ++at;
            }
            if (at >= rest.size()) return rest.size();
            const char parameter = rest[at++];
            if (parameter == 'W' || parameter == 'w') {
                // The value before "W" is the number of data bytes: ESC "*b2W" is 5 bytes, and its
                // 2 data bytes make 7. After a lower-case "w" the group goes on behind the data.
                if (at - 1 > first) at += value;
                if (parameter == 'W') return std::min(at, rest.size());
                continue;
            }
            if (parameter >= 0x40 && parameter <= 0x5e) return at;  // terminator
            if (parameter < 0x60 || parameter > 0x7e) return at;    // not PCL: stop here
        }
        // Data announced but cut short can carry the index past the end, as can a sequence of only
        // two bytes, so the length is limited to what is there.
        return std::min(at, rest.size());
    }

    PrinterVocabulary vocab_;
    std::string_view in_;
    size_t pos_ = 0;
    Printout out_;
    Page page_;
    int openRun_ = -1;

    // The left margin is not included; it is added where something is placed on the page.
    double x_ = 0;  // points right of column 1
    double y_ = 0;  // points below the top of the form
    int column_ = 1;
    double pitch_ = kPitchNormal;
    bool wide_ = false;
    bool bold_ = false;
    bool underline_ = false;
    double lineSpacing_ = kLinePoints;
    std::optional<double> armedSpacing_;
    double formLines_ = 66;
    // Measured from the paper's edge, margin included, so that Run can compare it with a page
    // width.
    double rightmost_ = 0;  // the right edge of the rightmost thing printed
};

}  // namespace

Printout InterpretPrinterStream(int printerType, std::string_view bytes) {
    return Interpreter(printerType, bytes).Run();
}

}  // namespace kw::render
