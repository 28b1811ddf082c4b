/*
 * Rebuilds lines of text from the positioned runs of a page, and turns raw bytes into readable
 * text. Lines are found by their top in points, with a small tolerance because positions are sums
 * of fractions.
 */
#include "render/PageModel.h"

#include <algorithm>
#include <cmath>

namespace kw::render {
namespace {

bool SameLine(double a, double b) { return std::fabs(a - b) < 1e-6; }

}  // namespace

std::string Page::LineTextAt(double y) const {
    std::string line;
    for (const TextRun& run : text) {
        if (!SameLine(run.y, y)) continue;
        // Columns count from 1: a run at column 5 starts at index 4, and the gap before it is
        // filled with blanks. Where runs overlap, the later one in the list wins.
        const size_t start = static_cast<size_t>(std::max(run.column, 1) - 1);
        if (line.size() < start + run.text.size()) line.resize(start + run.text.size(), ' ');
        line.replace(start, run.text.size(), run.text);
    }
    return line;
}

std::vector<const TextRun*> Page::RunsOnLine(int n) const {
    std::vector<const TextRun*> runs;
    for (const TextRun& run : text) {
        if (SameLine(run.y, (n - 1) * 12.0)) runs.push_back(&run);
    }
    std::sort(runs.begin(), runs.end(),
              [](const TextRun* a, const TextRun* b) { return a->x < b->x; });
    return runs;
}

// Printable bytes gather inside one pair of quotes, and the others are named one by one: 27, 'K',
// 5 becomes ESC "K" byte 5. A blank or a quote mark is shown by number, so the quotes stay
// unambiguous.
std::string ShowBytes(const std::string& bytes) {
    std::string shown;
    bool inText = false;
    auto closeText = [&] {
        if (inText) shown += '"';
        inText = false;
    };
    for (unsigned char c : bytes) {
        if (c == 27) {
            closeText();
            if (!shown.empty()) shown += ' ';
            shown += "ESC";
        } else if (c > 32 && c < 127 && c != '"') {
            if (!inText) {
                if (!shown.empty()) shown += ' ';
                shown += '"';
                inText = true;
            }
            shown += static_cast<char>(c);
        } else {
            closeText();
            if (!shown.empty()) shown += ' ';
            shown += "byte " + std::to_string(c);
        }
    }
    closeText();
    return shown;
}

}  // namespace kw::render
