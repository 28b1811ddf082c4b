#pragma once
// The workstation's printer device (KW_PRINTER): a file that print runs are
// appended to, or "|command" that each run is piped into. A print run is one
// job: the device is opened at its first byte and closed when it ends.
//
// The job's bytes collect in one buffer that goes out when it is full, when
// the job ends, and on Flush (called wherever the screen waits for a key, so
// a pause prompt finds its page already on the printer). A piped job blocks
// SIGPIPE once for the whole job; a file job needs no signal handling.
#include <memory>
#include <string>
#include <string_view>

#include "platform/DosFileSystem.h"
#include "platform/Result.h"

namespace kw::platform {

class PrinterDevice {
  public:
    // logPath: where a printer command's standard output and error go
    // (KW_PRINTER_LOG); empty drops them.
    PrinterDevice(std::string setting, const DosFileSystem& fs, std::string logPath = {});
    ~PrinterDevice();  // ends an open job
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    // Adds bytes to the job, opening it at its first byte. After a failed
    // write the job takes no more bytes and every call reports that failure.
    Status Write(std::string_view bytes);
    // Adds the closing bytes of a job that its run leaves early, without the
    // stop check of Write (the run is ending already): they go out with the
    // rest when the job ends; a job not open yet is opened, unless a stop
    // signal came. Nothing is added after a failed write; that failure is
    // the outcome.
    Status WriteClosing(std::string_view bytes);
    // Sends what the job holds so far to the device; nothing to do without a job.
    Status Flush();
    // Sends the rest, closes the device and, for a command, waits for it:
    // a command that fails or ends with a status other than 0 is an error.
    Status EndJob();
    bool JobOpen() const { return job_ != nullptr; }

    // What the device can tell of its last failure beyond the failure itself:
    // the last line its printer command wrote on standard error ("" for a
    // printer file, or a command that wrote none).
    std::string FailureDetail() const;
    // Whether the device is a printer command ("|command").
    bool IsCommand() const;
    // Where a printer command's output and errors go ("" when dropped).
    const std::string& LogPath() const { return logPath_; }
    // The printer file's path (a device that is no command).
    std::string FilePath() const;

  private:
    struct Job;
    Status OpenJob();

    std::string setting_;
    const DosFileSystem& fs_;
    std::string logPath_;
    std::unique_ptr<Job> job_;
    std::string lastErrorLine_;  // of the command of the last job that ended
};

}  // namespace kw::platform
