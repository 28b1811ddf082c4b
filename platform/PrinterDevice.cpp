#include "platform/PrinterDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/CupsJob.h"
#include "platform/PipeSignalGuard.h"
#include "platform/PrinterCommand.h"
#include "platform/SharedFiles.h"
#include "platform/StopSignals.h"

namespace kw::platform {
namespace {

// A job's bytes go out in pieces of about this size.
constexpr std::size_t kBufferBytes = 64 * 1024;
// How long a write into a full pipe waits before it looks for a stop signal again.
constexpr int kPollMilliseconds = 100;
// How long a job of a run being stopped may still take to go out (its last
// lines and the end of its form): a printer that takes nothing meanwhile
// gets nothing more.
constexpr auto kStopGrace = std::chrono::seconds(1);

// A pipe or FIFO is written without blocking (only this end of it: the
// reader's end is its own open file).
void WriteWithoutBlockingIfPipe(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

struct PrinterDevice::Job {
    int fd = -1;                            // the printer file, or the command's input
    std::optional<PrinterCommand> command;  // a piped job
    std::optional<PipeSignalGuard> guard;   // a piped job: SIGPIPE blocked throughout
#ifdef KW_HAVE_CUPS
    std::optional<CupsJob> cups;  // a job of a CUPS queue
#endif
    std::string buffer;
    Status failure;  // the first failed write; the job then takes no more bytes

    // Writes the buffer out whole. A pipe or FIFO is written without
    // blocking and waited for in short polls, so a stop signal is seen even
    // when the printer takes nothing (a signal just before a blocking write
    // would otherwise wait as long as the printer does). Once a stop signal
    // is seen the rest has a short grace to go out; a printer that has not
    // taken it by then gets nothing more, and the program stops.
    Status Send() {
        if (!failure.ok()) return failure;
#ifdef KW_HAVE_CUPS
        if (cups) {
            if (StopSignal() != 0)
                failure = Status::Fail("The print job was stopped by a signal");
            else if (!buffer.empty())
                failure = cups->Write(buffer);
            buffer.clear();
            return failure;
        }
#endif
        std::string_view rest = buffer;
        std::optional<std::chrono::steady_clock::time_point> stopBy;
        while (!rest.empty()) {
            if (StopSignal() != 0) {
                const auto now = std::chrono::steady_clock::now();
                if (!stopBy) stopBy = now + kStopGrace;
                if (now >= *stopBy) {
                    failure = Status::Fail("The print job was stopped by a signal");
                    break;
                }
            }
            const ssize_t n = ::write(fd, rest.data(), rest.size());
            if (n > 0) {
                rest.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;  // the loop looks at the signal
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd writable{fd, POLLOUT, 0};
                ::poll(&writable, 1, kPollMilliseconds);
                continue;
            }
            failure = WriteFailure(n < 0 ? errno : EIO);
            break;
        }
        buffer.clear();
        return failure;
    }

    // A command that stopped reading has usually failed: its own outcome
    // says more than the broken pipe does.
    Status WriteFailure(int error) {
        if (command) {
            if (Status ended = command->Finish(); !ended.ok()) return ended;
            return Status::Fail(std::string("Cannot write to the printer command: ") +
                                std::strerror(error));
        }
        return Status::Fail(std::string("Cannot write to the printer file: ") +
                            std::strerror(error));
    }

    // Sends the rest and closes the device; the first failure is the outcome.
    // A job of a run being stopped sends its rest within the stop grace and
    // gives its command only a short while to end.
    Status Close() {
        const bool stopping = StopSignal() != 0;
        Status sent = Send();
        Status closed;
#ifdef KW_HAVE_CUPS
        if (cups) {
            // A job that failed or is being stopped is cancelled: nothing of it prints.
            if (stopping || !sent.ok())
                cups->Cancel();
            else
                closed = cups->Finish();
            cups.reset();
            return sent.ok() ? closed : sent;
        }
#endif
        if (command) {
            closed = stopping ? command->Stop() : command->Finish();
            fd = -1;
        } else if (fd >= 0) {
            if (::close(fd) != 0)
                closed = Status::Fail(std::string("Cannot write to the printer file: ") +
                                      std::strerror(errno));
            fd = -1;
        }
        guard.reset();  // after the command's end: a SIGPIPE of the job is taken off
        if (command && !closed.ok()) return closed;
        return sent.ok() ? closed : sent;
    }
};

PrinterDevice::PrinterDevice(std::string setting, const DosFileSystem& fs, std::string logPath)
    : setting_(std::move(setting)), fs_(fs), logPath_(std::move(logPath)) {}

PrinterDevice::~PrinterDevice() { EndJob(); }

bool PrinterDevice::IsCommand() const { return !setting_.empty() && setting_.front() == '|'; }

std::string PrinterDevice::FilePath() const {
    std::string path = setting_.empty() ? std::string("LPT1.PRN") : setting_;
    if (path.front() != '/') path = fs_.WorkingDirectory() + '/' + path;
    return path;
}

std::string PrinterDevice::FailureDetail() const {
    if (job_ && job_->command) return job_->command->ErrorLine();
    return lastErrorLine_;
}

Status PrinterDevice::OpenJob() {
    auto job = std::make_unique<Job>();
    lastErrorLine_.clear();
    if (IsCupsSetting(setting_)) {
#ifdef KW_HAVE_CUPS
        auto cups = CupsJob::Start(setting_.substr(5), logPath_);
        if (!cups) return cups.status();
        job->cups.emplace(std::move(*cups));
        job->buffer.reserve(kBufferBytes);
        job_ = std::move(job);
        return Status::Ok();
#else
        return Status::Fail("This build cannot print through CUPS (built without libcups)");
#endif
    }
    if (IsCommand()) {
        auto command = PrinterCommand::Start(setting_.substr(1), logPath_);
        if (!command) return command.status();
        job->fd = command->Input();
        job->command.emplace(std::move(*command));
        job->guard.emplace();
    } else {
        const std::string path = FilePath();
        // A printer file in the installation folder (the default LPT1.PRN) is
        // the program's own: a link planted in its place is refused. A path
        // from / is the shop's choice (a device may well be a link).
        const bool own = setting_.empty() || setting_.front() != '/';
        const Links links = own ? Links::Refuse : Links::Follow;
        job->fd = OpenShared(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0664, links);
        if (job->fd < 0 && links == Links::Refuse && errno == ELOOP)
            return Status::Fail(LinkRefusal(setting_.empty() ? "LPT1.PRN" : setting_));
        if (job->fd < 0)
            return Status::Fail("Cannot open the printer " + path + ": " + std::strerror(errno));
    }
    WriteWithoutBlockingIfPipe(job->fd);
    job->buffer.reserve(kBufferBytes);
    job_ = std::move(job);
    return Status::Ok();
}

Status PrinterDevice::Write(std::string_view bytes) {
    EndIfStopped();  // a print run stops between two writes
    if (bytes.empty())
        return job_ ? job_->failure : Status::Ok();  // a job begins with its first byte
    if (!job_) {
        if (Status opened = OpenJob(); !opened.ok()) {
            EndIfStopped();  // a printer device that blocks (a FIFO) is left on a signal
            return opened;
        }
    }
    if (!job_->failure.ok()) return job_->failure;
    job_->buffer += bytes;
    if (job_->buffer.size() < kBufferBytes) return Status::Ok();
    Status sent = job_->Send();
    if (!sent.ok()) EndIfStopped();  // interrupted by a stop signal, not a printer failure
    return sent;
}

Status PrinterDevice::WriteClosing(std::string_view bytes) {
    if (bytes.empty()) return job_ ? job_->failure : Status::Ok();
    if (!job_) {
        // A printer not opened yet is not opened while the run is being
        // stopped: opening a device that waits (a FIFO) would hold the stop up.
        if (StopSignal() != 0) return Status::Fail("The print job was stopped by a signal");
        if (Status opened = OpenJob(); !opened.ok()) return opened;
    }
    if (!job_->failure.ok()) return job_->failure;
    job_->buffer += bytes;
    return Status::Ok();
}

Status PrinterDevice::Flush() {
    if (!job_ || job_->buffer.empty()) return job_ ? job_->failure : Status::Ok();
    Status sent = job_->Send();
    if (!sent.ok()) EndIfStopped();  // interrupted by a stop signal, not a printer failure
    return sent;
}

Status PrinterDevice::EndJob() {
    if (!job_) return Status::Ok();
    std::unique_ptr<Job> job = std::move(job_);
    Status closed = job->Close();
    if (job->command) lastErrorLine_ = job->command->ErrorLine();
    return closed;
}

}  // namespace kw::platform
