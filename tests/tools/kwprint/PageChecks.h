#pragma once
// Reading the page model back in tests: the bar code its rectangles draw.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/kwprint/PageModel.h"

namespace kw::kwprint::test {

// The Code 39 characters of the standard table, element widths N narrow and W
// wide, bar and space alternating from a bar.
inline const std::map<std::string, char>& Code39Table() {
    static const std::map<std::string, char> table = {
        {"NNNWWNWNN", '0'}, {"WNNWNNNNW", '1'}, {"NNWWNNNNW", '2'}, {"WNWWNNNNN", '3'},
        {"NNNWWNNNW", '4'}, {"WNNWWNNNN", '5'}, {"NNWWWNNNN", '6'}, {"NNNWNNWNW", '7'},
        {"WNNWNNWNN", '8'}, {"NNWWNNWNN", '9'}, {"WNNNNWNNW", 'A'}, {"NWWNNNWNN", ' '},
        {"NWNNWNWNN", '*'},
    };
    return table;
}

// The text of the bar code drawn by the rectangles (one bar each), reading
// bars and the gaps between them against the narrow width; "?" for a
// character that is not in the table.
inline std::string ReadCode39(std::vector<GraphicsRect> bars, double narrow) {
    std::sort(bars.begin(), bars.end(),
              [](const GraphicsRect& a, const GraphicsRect& b) { return a.x < b.x; });
    auto kind = [&](double width) { return std::lround(width / narrow) == 1 ? 'N' : 'W'; };
    std::string text;
    for (size_t first = 0; first + 5 <= bars.size(); first += 5) {
        std::string elements;
        for (size_t i = first; i < first + 5; ++i) {
            elements += kind(bars[i].width);
            if (i + 1 < first + 5) elements += kind(bars[i + 1].x - bars[i].x - bars[i].width);
        }
        auto found = Code39Table().find(elements);
        text += found == Code39Table().end() ? '?' : found->second;
    }
    return text;
}

}  // namespace kw::kwprint::test
