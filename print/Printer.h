#pragma once
// The print stream of a run: lines composed with PrintLine and sent to the
// workstation's printer device as each line ends. A failed write goes to the
// handler, which ends the run: nothing is reported as printed that was not.
// The handler is told once a job: what the run still prints after it goes
// nowhere, and the job's end closes the device without telling it again.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PrinterDevice.h"
#include "print/PrintLine.h"
#include "print/SheetAccount.h"
#include "print/TemplateCache.h"

namespace kw::print {

class Printer {
  public:
    using WriteErrorHandler = std::function<void(const std::string& message)>;

    Printer(platform::PrinterDevice& device, WriteErrorHandler onWriteError);

    Printer& Text(std::string_view text);
    Printer& Template(std::string_view tmpl, std::span<const PrintValue> values);
    Printer& Template(std::string_view tmpl, std::initializer_list<PrintValue> values);
    Printer& Control(std::string_view bytes);
    Printer& Tab(int column);
    // CR LF, then the line goes to the device.
    Printer& EndLine();
    // A form feed on a line of its own. On a followed form whose current
    // sheet holds nothing yet (the previous page filled its form to the last
    // line, or nothing was printed since the form was set) only the line end
    // is sent: a form feed there would feed a blank sheet.
    Printer& FormFeedLine();
    // A form feed on a line of its own whatever the sheet holds: the first
    // page of a run, as the paper need not stand at the top of a form when
    // the run starts (a job before it cut short, paper moved by hand).
    Printer& FormFeedLineAlways();
    // Raw bytes (bar-code graphics) sent as they stand, taking no columns.
    // They move the paper by amounts not counted in lines: the form is
    // followed again after the next form feed.
    Printer& Raw(std::string_view bytes);

    // The form-length string of a form of that many lines has just been sent
    // and the paper stands at the top of a form (0: the form is not known;
    // nothing is followed).
    void StartForm(int lines) { sheet_.StartForm(lines); }
    // Called before the first thing printed on a sheet that the paper ran
    // onto past the last line of its form, so that the caller starts its new
    // page (its heading) there; the pending tab or control bytes of the line
    // follow after it. Empty: no call.
    void OnSheetRunOnto(std::function<void()> newPage) { onSheetRunOnto_ = std::move(newPage); }
    const SheetAccount& Sheet() const { return sheet_; }

    // The end of a printout that its run leaves early (a damaged index, a
    // stop signal, a write error of another file): the line composed so far
    // goes out ended, the current form is fed out unless the paper already
    // stands at the top of one, then the normal-pitch string, so that the
    // next job starts at the top of a form in normal pitch. Sent even while
    // the run is being stopped; nothing is sent when nothing was printed since
    // the last job ended, or when the printer could not be written to. True
    // when the form was ended.
    bool EndFormCutShort(std::string_view normalPitch);

    int Column() const { return line_.Column(); }
    // Sends what is composed and closes the print job (the run's end).
    void EndJob();
    // While copy is set, every byte sent to the device is also appended to it
    // (a statement drawn into a file of its own); nullptr stops the copy.
    void CopyTo(std::string* copy) { copy_ = copy; }

  private:
    void Send();
    // Something visible goes onto the sheet next.
    void BeforePrint();
    platform::PrinterDevice& device_;
    WriteErrorHandler onWriteError_;
    PrintLine line_;
    SheetAccount sheet_;
    std::function<void()> onSheetRunOnto_;
    bool startingPage_ = false;
    bool writeFailed_ = false;  // the device refused a write of the current job
    bool formEnded_ = false;    // the job's form was ended and nothing sent since
    std::string* copy_ = nullptr;
    bool failed_ = false;      // the handler was told of this job's failure
    TemplateCache templates_;  // each template of the run parsed once
    std::string formatted_;    // a template's text, its storage kept from line to line
};

}  // namespace kw::print
