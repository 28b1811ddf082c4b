#include "print/Printer.h"

#include <utility>

namespace kw::print {

Printer::Printer(platform::PrinterDevice& device, WriteErrorHandler onWriteError)
    : device_(device), onWriteError_(std::move(onWriteError)) {}

Printer& Printer::Text(std::string_view text) {
    line_.Text(text);
    return *this;
}

Printer& Printer::Template(std::string_view tmpl, const std::vector<PrintValue>& values) {
    line_.Template(tmpl, values);
    return *this;
}

Printer& Printer::Control(std::string_view bytes) {
    line_.Control(bytes);
    return *this;
}

Printer& Printer::Tab(int column) {
    line_.Tab(column);
    return *this;
}

Printer& Printer::EndLine() {
    line_.EndLine();
    Send();
    return *this;
}

Printer& Printer::FormFeedLine() {
    line_.FormFeed();
    return EndLine();
}

void Printer::Send() {
    std::string bytes = line_.Take();
    if (bytes.empty()) return;
    if (copy_) copy_->append(bytes);
    if (auto written = device_.Write(bytes); !written && onWriteError_)
        onWriteError_(written.message());
}

void Printer::EndJob() {
    Send();
    if (auto ended = device_.EndJob(); !ended && onWriteError_) onWriteError_(ended.message());
}

}  // namespace kw::print
