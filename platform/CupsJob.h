#pragma once
// One print run as one raw job of a CUPS queue (KW_PRINTER "cups:QUEUE", or
// "cups:" for the default destination), sent through libcups: the job is
// created, its one document started in the raw format, the run's bytes
// streamed into it, and the document finished. A failure carries CUPS's own
// error text. Built only with libcups (KW_HAVE_CUPS).
#include <memory>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kw::platform {

class CupsJob {
  public:
    // Connects to the scheduler (CUPS_SERVER and the client configuration
    // say which) and creates the job on the queue ("" for the default
    // destination); the job id goes into the printer log (logPath, when set).
    static Result<CupsJob> Start(const std::string& queue, const std::string& logPath);

    CupsJob(CupsJob&&) noexcept;
    CupsJob& operator=(CupsJob&&) noexcept;
    ~CupsJob();  // cancels a job that was not finished

    Status Write(std::string_view bytes);
    // Ends the document: the job is complete and queued for the printer.
    Status Finish();
    // For a run being stopped: the job is cancelled, nothing of it printed.
    void Cancel();

    int JobId() const;

  private:
    struct Connection;
    explicit CupsJob(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

// True when the printer setting names a CUPS queue ("cups:" and what follows).
inline bool IsCupsSetting(std::string_view setting) { return setting.substr(0, 5) == "cups:"; }

}  // namespace kw::platform
