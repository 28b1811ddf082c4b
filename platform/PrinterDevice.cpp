#include "platform/PrinterDevice.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/SharedFiles.h"
#include "platform/StopSignals.h"

namespace kw::platform {
namespace {

// Keeps a printer command that stops reading from killing the program with
// SIGPIPE: the signal is blocked while the pipe is written and a SIGPIPE
// raised meanwhile is taken off again, so the write reports EPIPE instead.
class PipeSignalGuard {
  public:
    PipeSignalGuard() {
        sigset_t pipeSet;
        sigemptyset(&pipeSet);
        sigaddset(&pipeSet, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSet, &old_);
    }
    ~PipeSignalGuard() {
        if (!wasPending_) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                sigset_t pipeSet;
                sigemptyset(&pipeSet);
                sigaddset(&pipeSet, SIGPIPE);
                timespec zero{};
                while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
                }
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalGuard(const PipeSignalGuard&) = delete;
    PipeSignalGuard& operator=(const PipeSignalGuard&) = delete;

  private:
    sigset_t old_{};
    bool wasPending_ = false;
};

}  // namespace

PrinterDevice::PrinterDevice(std::string setting, const DosFileSystem& fs)
    : setting_(std::move(setting)), fs_(fs) {}

PrinterDevice::~PrinterDevice() { EndJob(); }

Status PrinterDevice::Write(std::string_view bytes) {
    EndIfStopped();                          // a print run stops between two writes
    if (bytes.empty()) return Status::Ok();  // the job begins with its first byte
    if (out_ == nullptr) {
        if (!setting_.empty() && setting_.front() == '|') {
            std::string command = setting_.substr(1);
            if (command.find_first_not_of(" \t") == std::string::npos) {
                return Status::Fail("The printer command is empty");
            }
            std::fflush(nullptr);  // the command must not repeat our buffered output
            out_ = popen(command.c_str(), "we");
            if (out_ == nullptr) {
                return Status::Fail("Cannot start the printer command " + command + ": " +
                                    std::strerror(errno));
            }
            piped_ = true;
        } else {
            std::string path = setting_.empty() ? std::string("LPT1.PRN") : setting_;
            if (path.front() != '/') path = fs_.WorkingDirectory() + '/' + path;
            int fd = OpenShared(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
            if (fd >= 0) out_ = fdopen(fd, "a");
            if (out_ == nullptr) {
                EndIfStopped();  // a printer device that blocks (a FIFO) is left on a signal
                Status failed =
                    Status::Fail("Cannot open the printer " + path + ": " + std::strerror(errno));
                if (fd >= 0) ::close(fd);
                return failed;
            }
            piped_ = false;
        }
    }
    PipeSignalGuard guard;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
        EndIfStopped();  // interrupted by a stop signal, not a printer failure
        return Status::Fail(std::string("Cannot write to the printer: ") + std::strerror(errno));
    }
    return Status::Ok();
}

Status PrinterDevice::EndJob() {
    if (out_ == nullptr) return Status::Ok();
    std::FILE* out = out_;
    out_ = nullptr;
    PipeSignalGuard guard;
    bool flushed = std::fflush(out) == 0 && std::ferror(out) == 0;
    int flushError = errno;
    if (piped_) {
        int status = pclose(out);
        if (!flushed)
            return Status::Fail(std::string("Cannot write to the printer command: ") +
                                std::strerror(flushError));
        if (status == -1) return Status::Fail("The printer command could not be waited for");
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            return Status::Fail("The printer command ended with status " +
                                std::to_string(WEXITSTATUS(status)));
        }
        if (WIFSIGNALED(status)) {
            return Status::Fail("The printer command ended by signal " +
                                std::to_string(WTERMSIG(status)));
        }
        return Status::Ok();
    }
    bool closed = std::fclose(out) == 0;
    if (!flushed || !closed) {
        return Status::Fail(std::string("Cannot write to the printer file: ") +
                            std::strerror(flushed ? errno : flushError));
    }
    return Status::Ok();
}

}  // namespace kw::platform
