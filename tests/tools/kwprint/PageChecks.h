#pragma once
// Reading the page model back in tests: the bar code its rectangles draw.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/Code39Table.h"
#include "render/PageModel.h"

namespace kw::render::test {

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
        auto found = ::kw::test::Code39Table().find(elements);
        text += found == ::kw::test::Code39Table().end() ? '?' : found->second;
    }
    return text;
}

}  // namespace kw::render::test
