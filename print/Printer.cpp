#include "print/Printer.h"

#include <utility>

namespace kw::print {

Printer::Printer(platform::PrinterDevice& device, WriteErrorHandler onWriteError)
    : device_(device), onWriteError_(std::move(onWriteError)) {}

Printer& Printer::Text(std::string_view text) {
    if (text.find_first_not_of(' ') != std::string_view::npos) BeforePrint();
    line_.Text(text);
    return *this;
}

Printer& Printer::Template(std::string_view tmpl, std::span<const PrintValue> values) {
    BeforePrint();
    formatted_.clear();
    templates_.Get(tmpl).AppendTo(formatted_, values);
    line_.Text(formatted_);
    return *this;
}

Printer& Printer::Template(std::string_view tmpl, std::initializer_list<PrintValue> values) {
    return Template(tmpl, std::span<const PrintValue>(values.begin(), values.size()));
}

Printer& Printer::Control(std::string_view bytes) {
    line_.Control(bytes);
    return *this;
}

Printer& Printer::Tab(int column) {
    if (column < line_.Column()) EndLine();  // a column already passed: on the next line
    line_.Tab(column);
    return *this;
}

Printer& Printer::EndLine() {
    line_.EndLine();
    Send();
    sheet_.LineEnded();
    return *this;
}

Printer& Printer::FormFeedLine() {
    if (sheet_.SheetBlank()) {
        sheet_.PageStarted();
        return EndLine();
    }
    line_.FormFeed();
    sheet_.FormFed();
    return EndLine();
}

Printer& Printer::FormFeedLineAlways() {
    line_.FormFeed();
    sheet_.FormFed();
    return EndLine();
}

Printer& Printer::Raw(std::string_view bytes) {
    if (bytes.empty()) return *this;
    BeforePrint();
    line_.Control(bytes);
    sheet_.Printed();
    sheet_.LoseTrack();
    return *this;
}

void Printer::BeforePrint() {
    if (onSheetRunOnto_ && !startingPage_ && sheet_.RanOntoBlankSheet()) {
        // The new page goes first; the tab blanks and control bytes already
        // composed for this line follow it.
        PrintLine pending = std::exchange(line_, PrintLine{});
        sheet_.PageStarted();
        startingPage_ = true;
        onSheetRunOnto_();
        startingPage_ = false;
        Send();
        line_ = std::move(pending);
    }
    sheet_.Printed();
}

void Printer::Send() {
    // The line's bytes go out from its own storage, which the next line
    // reuses: no string is made per line.
    const std::string& bytes = line_.Bytes();
    if (bytes.empty()) return;
    if (failed_) {  // the job's failure is told already: the rest goes nowhere
        line_.Clear();
        return;
    }
    if (copy_) copy_->append(bytes);
    if (!device_.JobOpen()) writeFailed_ = false;  // a new job begins with these bytes
    formEnded_ = false;
    auto written = device_.Write(bytes);
    line_.Clear();
    if (!written) {
        writeFailed_ = true;
        failed_ = true;
        if (onWriteError_) onWriteError_(written.message());
    }
}

bool Printer::EndFormCutShort(std::string_view normalPitch) {
    const bool printed = (device_.JobOpen() && !formEnded_) || !line_.Bytes().empty();
    if (!printed || writeFailed_) {
        line_.Clear();
        return false;
    }
    // The line composed so far was not taken by the device yet (a stop came
    // in its write): it goes out first, ended.
    if (line_.Column() > 1) line_.EndLine();
    if (!sheet_.SheetBlank()) line_.FormFeed().EndLine();
    line_.Control(normalPitch);
    const std::string closing = line_.Take();
    sheet_ = SheetAccount{};
    if (!device_.WriteClosing(closing)) {
        writeFailed_ = true;
        return false;
    }
    formEnded_ = true;
    return true;
}

void Printer::EndJob() {
    Send();
    sheet_ = SheetAccount{};
    auto ended = device_.EndJob();
    // A job whose failure was told ends quietly; the next job starts anew.
    if (std::exchange(failed_, false)) return;
    if (!ended && onWriteError_) onWriteError_(ended.message());
}

}  // namespace kw::print
