#include "print/Barcode.h"

#include <algorithm>

namespace kw::print {
namespace {

constexpr int kStartStopPattern = 0x094;
constexpr int kSpacePattern = 0x0C4;
constexpr int kDigitPatterns[10] = {0x034, 0x121, 0x061, 0x160, 0x031,
                                    0x130, 0x070, 0x025, 0x124, 0x064};
constexpr int kRasterRows = 30;

bool IsOneOf(int printerType, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), printerType) != types.end();
}

// Types whose graphics rows carry the column count after the start string.
bool CountsColumns(int printerType) { return IsOneOf(printerType, {1, 2, 8, 9, 10}); }

bool DoubleStrikes(int printerType) { return IsOneOf(printerType, {1, 9, 10}); }

bool IsRaster(int printerType) { return IsOneOf(printerType, {7, 11}); }

void AppendPattern(std::string& columns, int pattern, int wideExtra, char bar) {
    for (int bit = 8; bit >= 0; --bit) {
        const char column = (bit % 2 == 0) ? bar : '\0';
        const int width = ((pattern >> bit) & 1) ? wideExtra + 1 : 1;
        columns.append(static_cast<size_t>(width), column);
    }
    columns.push_back('\0');  // the narrow space after every character
}

// The columns as bits, 1 for a bar, padded with 0 bits to whole bytes, first column
// in the most significant bit.
std::string PackColumns(const std::string& columns) {
    std::string packed((columns.size() + 7) / 8, '\0');
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] != '\0') {
            packed[i / 8] = static_cast<char>(packed[i / 8] | (0x80 >> (i % 8)));
        }
    }
    return packed;
}

}  // namespace

int Code39Pattern(char c) {
    if (c >= '0' && c <= '9') return kDigitPatterns[c - '0'];
    if (c == 'A') return 0x109;
    if (c == '*') return kStartStopPattern;
    return kSpacePattern;
}

int BarcodeWideExtra(int printerType) { return IsOneOf(printerType, {4, 7, 8, 11}) ? 2 : 1; }

char BarcodeBarByte(int printerType) {
    return static_cast<char>(CountsColumns(printerType) ? 255 : 127);
}

std::string BarcodeColumns(int printerType, const std::string& text) {
    const int wideExtra = BarcodeWideExtra(printerType);
    const char bar = BarcodeBarByte(printerType);
    std::string columns;
    AppendPattern(columns, kStartStopPattern, wideExtra, bar);
    for (char c : text) AppendPattern(columns, Code39Pattern(c), wideExtra, bar);
    AppendPattern(columns, kStartStopPattern, wideExtra, bar);
    return columns;
}

std::string PrintBarcode(const PrinterStrings& strings, int printerType, const std::string& text,
                         int leftMargin, int rowCount) {
    // Without a graphics start string the columns would print as raw NUL and
    // DEL characters: a printer without graphics prints no bar code.
    if (strings.PrnGraphicsStart.empty()) return "";
    const std::string columns = BarcodeColumns(printerType, text);
    const std::string margin(static_cast<size_t>(std::max(leftMargin, 0)), ' ');
    std::string out;

    if (IsRaster(printerType)) {
        const std::string packed = PackColumns(columns);
        const std::string prefix = strings.PrnGraphicsStart + std::to_string(packed.size()) + "W";
        for (int row = 0; row < kRasterRows; ++row) out += margin + prefix + packed;
        out += strings.PrnGraphicsEnd + "\r\n";
        return out;
    }

    std::string prefix = strings.PrnGraphicsStart;
    if (CountsColumns(printerType)) {
        const size_t n = columns.size();
        prefix.push_back(static_cast<char>(n % 256));
        prefix.push_back(static_cast<char>((n / 256) % 256));
    }
    if (printerType == 8) out += kType8BarcodeMode;

    if (DoubleStrikes(printerType)) {
        // Each row twice on the same line: CR alone after the first pass.
        for (int pass = 1; pass <= 2 * rowCount; ++pass) {
            out += margin + prefix + columns;
            out += (pass % 2 == 1) ? std::string("\r") : strings.PrnGraphicsLineEnd;
            out += strings.PrnGraphicsEnd;
        }
        return out;
    }

    for (int row = 0; row < rowCount; ++row) {
        out += margin + prefix + columns + strings.PrnGraphicsLineEnd + strings.PrnGraphicsEnd;
    }
    return out;
}

}  // namespace kw::print
