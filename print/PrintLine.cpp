#include "print/PrintLine.h"

#include <utility>

namespace kw::print {

PrintLine& PrintLine::Text(std::string_view text) {
    for (char c : text) {
        bytes_ += c;
        column_ = (c == '\r' || c == '\n') ? 1 : column_ + 1;
    }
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

}  // namespace kw::print
