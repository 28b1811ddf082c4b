#pragma once
// Expected printout lines written out by hand in tests: a text in a field of
// a width, and texts standing at their columns.
#include <string>
#include <utility>
#include <vector>

namespace kw::test {

// A text left-justified in a field of the given width.
inline std::string P(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// A line with each text starting at its column (1-based), blanks between.
inline std::string At(const std::vector<std::pair<size_t, std::string>>& pieces) {
    std::string line;
    for (const auto& [column, text] : pieces) {
        line.resize(column - 1, ' ');
        line += text;
    }
    return line;
}

}  // namespace kw::test
