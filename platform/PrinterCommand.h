#pragma once
// One run of a printer command (KW_PRINTER "|command") for one print job:
// the job is written into the command's standard input; its standard output
// and standard error go to the printer log, never to the terminal, so that
// what "lp" or a converter says cannot land on the program's screen. Its
// standard error is kept aside while it runs and added to the log when it
// ends, so that its last line can tell the operator why it failed.
#include <sys/types.h>

#include <string>
#include <utility>

#include "platform/Result.h"

namespace kw::platform {

class PrinterCommand {
  public:
    // Starts "/bin/sh -c command" with its output appended to logPath (the
    // output is dropped when logPath is empty).
    static Result<PrinterCommand> Start(const std::string& command, const std::string& logPath);

    PrinterCommand(PrinterCommand&& other) noexcept;
    PrinterCommand& operator=(PrinterCommand&& other) noexcept;
    PrinterCommand(const PrinterCommand&) = delete;
    PrinterCommand& operator=(const PrinterCommand&) = delete;
    ~PrinterCommand();  // finishes a command still running

    // The descriptor the job is written to.
    int Input() const { return input_; }
    // Closes the command's input and waits for it to end; a command that
    // cannot be waited for, ends by a signal or with a status other than 0
    // is an error. Later calls return the same outcome.
    // A stop signal received before or during the wait makes it Stop's.
    Status Finish();
    // For a run being stopped: closes the command's input, waits at most two
    // seconds for it to end, then ends it (TERM, and KILL a second later).
    Status Stop();
    // The last line the command wrote on its standard error, once it has
    // ended ("" when it wrote none).
    const std::string& ErrorLine() const { return errorLine_; }

  private:
    PrinterCommand(int input, pid_t pid, int errors, std::string logPath)
        : input_(input), pid_(pid), errors_(errors), logPath_(std::move(logPath)) {}
    Status End(bool stopping);
    pid_t WaitBounded(int& status);
    void TakeErrors();
    int input_ = -1;
    pid_t pid_ = -1;
    int errors_ = -1;  // the command's standard error while it runs
    std::string logPath_;
    std::string errorLine_;
    Status outcome_;
};

}  // namespace kw::platform
