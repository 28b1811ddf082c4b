#pragma once
// The print stream of a run: lines composed with PrintLine and sent to the
// workstation's printer device as each line ends. A failed write goes to the
// handler, which ends the run: nothing is reported as printed that was not.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PrinterDevice.h"
#include "print/PrintLine.h"

namespace kw::print {

class Printer {
public:
    using WriteErrorHandler = std::function<void(const std::string& message)>;

    Printer(platform::PrinterDevice& device, WriteErrorHandler onWriteError);

    Printer& Text(std::string_view text);
    Printer& Template(std::string_view tmpl, const std::vector<PrintValue>& values);
    Printer& Control(std::string_view bytes);
    Printer& Tab(int column);
    // CR LF, then the line goes to the device.
    Printer& EndLine();
    // A form feed on a line of its own.
    Printer& FormFeedLine();
    // Raw bytes (bar-code graphics) sent as they stand, taking no columns.
    Printer& Raw(std::string_view bytes) { return Control(bytes); }

    int Column() const { return line_.Column(); }
    // Sends what is composed and closes the print job (the run's end).
    void EndJob();
    // While copy is set, every byte sent to the device is also appended to it
    // (a statement drawn into a file of its own); nullptr stops the copy.
    void CopyTo(std::string* copy) { copy_ = copy; }

private:
    void Send();
    platform::PrinterDevice& device_;
    WriteErrorHandler onWriteError_;
    PrintLine line_;
    std::string* copy_ = nullptr;
};

}  // namespace kw::print
