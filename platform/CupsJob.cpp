/*
 * Streams raw bytes to a CUPS queue as a job with one document, over a connection held for the
 * life of the job. Start connects, finds the queue, creates the job and opens the document; Write
 * sends data and Finish closes the document. Dropping the connection before Finish has succeeded
 * cancels the job.
 */
#include "platform/CupsJob.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/PrinterCommand.h"

namespace kw::platform {
namespace {

constexpr int kConnectMilliseconds = 30000;

// CUPS keeps only its latest error, so this must be called before any other CUPS request is made.
std::string CupsError(const std::string& what) {
    const char* text = cupsLastErrorString();
    return what + ": " + (text && *text ? text : "no answer from the CUPS scheduler");
}

// One line in the printer log; a log that cannot be written is no reason to
// refuse the job.
void LogLine(const std::string& logPath, const std::string& line) {
    if (logPath.empty()) return;
    auto fd = OpenPrinterLog(logPath);
    if (!fd) return;
    const std::string text = line + "\n";
    [[maybe_unused]] ssize_t n = ::write(*fd, text.data(), text.size());
    ::close(*fd);
}

}  // namespace

struct CupsJob::Connection {
    http_t* http = nullptr;
    std::string queue;
    int jobId = 0;
    bool documentOpen = false;
    bool finished = false;

    ~Connection() {
        // Cancelling needs the connection, so it comes before httpClose. A job whose Finish failed
        // is cancelled here as well.
        if (http && jobId > 0 && !finished) cupsCancelJob2(http, queue.c_str(), jobId, 0);
        if (http) httpClose(http);
    }
};

CupsJob::CupsJob(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
CupsJob::CupsJob(CupsJob&&) noexcept = default;
// Assigning over a job still unfinished destroys its connection and thereby cancels it.
CupsJob& CupsJob::operator=(CupsJob&&) noexcept = default;
CupsJob::~CupsJob() = default;

int CupsJob::JobId() const { return connection_ ? connection_->jobId : 0; }

Result<CupsJob> CupsJob::Start(const std::string& queue, const std::string& logPath) {
    // From here on each early return destroys c, which closes the connection and cancels a job
    // already created.
    auto c = std::make_unique<Connection>();
    c->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           kConnectMilliseconds, nullptr);
    if (!c->http)
        return Error{CupsError(std::string("Cannot reach the CUPS scheduler ") + cupsServer())};
    // The destination is looked up first: its answer names what is wrong
    // (no such queue, no default destination) where the job's creation
    // would not.
    cups_dest_t* dest = cupsGetNamedDest(c->http, queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (!dest)
        return Error{CupsError(queue.empty() ? std::string("No default CUPS destination")
                                             : "CUPS queue " + queue)};
    // Copied before dest is freed. For an empty queue this is the default destination's actual
    // name, which the later calls need.
    c->queue = dest->name;
    cupsFreeDests(1, dest);
    c->jobId = cupsCreateJob(c->http, c->queue.c_str(), "kw print run", 0, nullptr);
    if (c->jobId <= 0) return Error{CupsError("CUPS queue " + c->queue)};
    // The raw format has CUPS pass the bytes on unfiltered; the final 1 marks this as the job's
    // last document.
    if (cupsStartDocument(c->http, c->queue.c_str(), c->jobId, "print run", CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE)
        return Error{CupsError("CUPS queue " + c->queue)};
    c->documentOpen = true;
    LogLine(logPath, "cups: job " + std::to_string(c->jobId) + " on " + c->queue);
    return CupsJob(std::move(c));
}

Status CupsJob::Write(std::string_view bytes) {
    if (!connection_ || !connection_->documentOpen) return Status::Fail("The CUPS job is closed");
    if (cupsWriteRequestData(connection_->http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        return Status::Fail(CupsError("CUPS queue " + connection_->queue));
    return Status::Ok();
}

Status CupsJob::Finish() {
    if (!connection_ || !connection_->documentOpen) return Status::Ok();
    // Cleared before the request, so the document is closed at most once and a later Write is
    // refused even if finishing fails.
    connection_->documentOpen = false;
    // IPP success codes run up to this one; anything greater is an error.
    if (cupsFinishDocument(connection_->http, connection_->queue.c_str()) >
        IPP_STATUS_OK_CONFLICTING)
        return Status::Fail(CupsError("CUPS queue " + connection_->queue));
    connection_->finished = true;
    return Status::Ok();
}

// Afterwards JobId gives 0, Write fails and Finish returns Ok without doing anything.
void CupsJob::Cancel() {
    connection_.reset();  // the connection's end cancels an unfinished job
}

}  // namespace kw::platform
