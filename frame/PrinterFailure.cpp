#include "frame/PrinterFailure.h"

#include "platform/StopSignals.h"
#include "screen/Messages.h"

namespace kw::frame {
namespace {

// Room on the message line beside "...Press <Esc>".
constexpr std::size_t kReasonWidth = 62;
constexpr std::size_t kRowWidth = 80;

std::string CutToFit(const std::string& text, std::size_t width) {
    if (text.size() <= width) return text;
    return text.substr(0, width - 3) + "...";
}

}  // namespace

void ShowPrinterFailure(ProgramContext& ctx, const std::string& message) {
    screen::Screen& s = ctx.screen;
    const platform::PrinterDevice& device = ctx.printer;
    const std::string detail = device.FailureDetail();
    std::string where;
    if (!device.IsCommand())
        where = "Printer file: " + device.FilePath();
    else if (!device.LogPath().empty())
        where = "Printer log: " + device.LogPath();
    else
        where = "The printer command's output is not kept (KW_PRINTER_LOG is empty)";
    // The command's own words go first, the device's outcome after the log's
    // name; a device message too long for the line keeps the system's reason
    // (the info line names the file).
    std::string reason = detail.empty() ? message : detail;
    if (const std::size_t colon = reason.rfind(": ");
        reason.size() > kReasonWidth && detail.empty() && colon != std::string::npos)
        reason = "Printer: " + reason.substr(colon + 2);
    reason = CutToFit(reason, kReasonWidth);
    screen::ShowKeyBar(s, " * Print Run Ended: The Printer Failed * ");
    screen::ShowInfoLine(s, CutToFit(detail.empty() ? where : where + "; " + message, kRowWidth));
    screen::WaitEscWithMessage(s, "\a" + reason);
    screen::ShowMessage(s, reason);  // it stays on the screen the menu is drawn over
}

void EndPrintRun(ProgramContext& ctx, const std::string& message) {
    platform::EndIfStopped();  // a signal that broke the job ends the program
    ShowPrinterFailure(ctx, message);
    throw PrintRunEnded{};
}

bool UntilPrinterFails(const std::function<void()>& part) {
    try {
        part();
        return true;
    } catch (const PrintRunEnded&) {
        return false;
    }
}

bool EndPrintJob(print::Printer& printer) {
    return UntilPrinterFails([&printer] { printer.EndJob(); });
}

}  // namespace kw::frame
