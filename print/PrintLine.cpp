#include "print/PrintLine.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace kw::print {

namespace {

// Where the last CR or LF of the text stands; npos when it holds none. Most
// texts hold neither, which memchr tells at its own speed.
std::size_t LastLineBreak(std::string_view text) {
    if (text.empty() || (std::memchr(text.data(), '\r', text.size()) == nullptr &&
                         std::memchr(text.data(), '\n', text.size()) == nullptr)) {
        return std::string_view::npos;
    }
    for (std::size_t i = text.size(); i > 0; --i) {
        const char c = text[i - 1];
        if (c == '\r' || c == '\n') return i - 1;
    }
    return std::string_view::npos;
}

}  // namespace

PrintLine& PrintLine::Text(std::string_view text) {
    bytes_.append(text);
    // Only the characters after the last CR or LF count from column 1.
    const std::size_t lastBreak = LastLineBreak(text);
    const std::size_t counted =
        lastBreak == std::string_view::npos ? text.size() : text.size() - lastBreak - 1;
    if (lastBreak != std::string_view::npos) column_ = 1;
    column_ += static_cast<int>(counted);
    return *this;
}

PrintLine& PrintLine::Template(std::string_view tmpl, const std::vector<PrintValue>& values) {
    return Text(FormatTemplate(tmpl, values));
}

PrintLine& PrintLine::Control(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
}

PrintLine& PrintLine::Tab(int n) {
    if (n < 1) n = 1;
    if (n < column_) EndLine();
    bytes_.append(n - column_, ' ');
    column_ = n;
    return *this;
}

PrintLine& PrintLine::EndLine() {
    bytes_ += "\r\n";
    column_ = 1;
    return *this;
}

PrintLine& PrintLine::FormFeed() {
    bytes_ += '\f';
    return *this;
}

std::string PrintLine::Take() { return std::exchange(bytes_, std::string()); }

void PrintLine::Clear() { bytes_.clear(); }

}  // namespace kw::print
