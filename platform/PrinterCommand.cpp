#include "platform/PrinterCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/StopSignals.h"

extern char** environ;

namespace kw::platform {
namespace {

std::string SystemError(int error) { return std::strerror(error); }

// A descriptor numbered 3 or higher (closed on exec), so that placing it as
// the command's 0, 1 or 2 is a real copy even when this program was started
// with one of those closed.
int AboveStandard(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

Result<int> OpenLog(const std::string& logPath) {
    if (logPath.empty()) {
        const int fd = AboveStandard(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        if (fd < 0) return Error{"Cannot open /dev/null: " + SystemError(errno)};
        return fd;
    }
    std::error_code ignored;  // a missing folder shows as the open's own error
    const auto folder = std::filesystem::path(logPath).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    const int fd =
        AboveStandard(::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd < 0) return Error{"Cannot open the printer log " + logPath + ": " + SystemError(errno)};
    return fd;
}

// The command starts with no signal blocked and SIGPIPE at its default, as
// a command started from a shell would, whatever this program has set, in a
// process group of its own (its input and output are the pipe and the log,
// never the terminal).
class SpawnSettings {
  public:
    SpawnSettings(int input, int log, int errors) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, log, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, errors, STDERR_FILENO);
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        // A process group of its own: a stopped run can end the command
        // with whatever it started (the shell's children too).
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// The last line of a text that holds anything but blanks, without its line end.
std::string LastLine(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0) {
        while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ' ||
                           text[end - 1] == '\t'))
            --end;
        const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        if (end > from) return text.substr(from, end - from);
        if (start == std::string::npos) break;
        end = start;
    }
    return "";
}

}  // namespace

Result<PrinterCommand> PrinterCommand::Start(const std::string& command,
                                             const std::string& logPath) {
    if (command.find_first_not_of(" \t") == std::string::npos)
        return Error{"The printer command is empty"};
    auto log = OpenLog(logPath);
    if (!log) return Error{log.message()};
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(*log);
        return Error{"Cannot start the printer command " + command + ": " + SystemError(error)};
    }
    const int reading = AboveStandard(ends[0]);
    const int writing = AboveStandard(ends[1]);
    const int errors = AboveStandard(memfd_create("kw-printer-errors", MFD_CLOEXEC));
    pid_t pid = -1;
    int error = reading < 0 || writing < 0 || errors < 0 ? errno : 0;
    if (error == 0) {
        SpawnSettings settings(reading, *log, errors);
        char shell[] = "/bin/sh";
        char dashC[] = "-c";
        std::string text = command;
        char* argv[] = {shell, dashC, text.data(), nullptr};
        error = posix_spawn(&pid, shell, settings.Actions(), settings.Attributes(), argv, environ);
    }
    if (reading >= 0) ::close(reading);
    ::close(*log);
    if (error != 0) {
        if (writing >= 0) ::close(writing);
        if (errors >= 0) ::close(errors);
        return Error{"Cannot start the printer command " + command + ": " + SystemError(error)};
    }
    return PrinterCommand(writing, pid, errors, logPath);
}

PrinterCommand::PrinterCommand(PrinterCommand&& other) noexcept
    : input_(std::exchange(other.input_, -1)),
      pid_(std::exchange(other.pid_, -1)),
      errors_(std::exchange(other.errors_, -1)),
      logPath_(std::move(other.logPath_)),
      errorLine_(std::move(other.errorLine_)),
      outcome_(std::move(other.outcome_)) {}

PrinterCommand& PrinterCommand::operator=(PrinterCommand&& other) noexcept {
    if (this != &other) {
        Finish();
        input_ = std::exchange(other.input_, -1);
        pid_ = std::exchange(other.pid_, -1);
        errors_ = std::exchange(other.errors_, -1);
        logPath_ = std::move(other.logPath_);
        errorLine_ = std::move(other.errorLine_);
        outcome_ = std::move(other.outcome_);
    }
    return *this;
}

// What the command wrote on its standard error goes to the log after its
// output; its last line is kept for the operator.
void PrinterCommand::TakeErrors() {
    if (errors_ < 0) return;
    std::string text;
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(errors_, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    ::close(errors_);
    errors_ = -1;
    errorLine_ = LastLine(text);
    if (text.empty() || logPath_.empty()) return;
    const int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) return;  // the log could be opened at the start; nothing more to do now
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(log, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(log);
}

PrinterCommand::~PrinterCommand() { Finish(); }

Status PrinterCommand::Finish() { return End(false); }

Status PrinterCommand::Stop() { return End(true); }

Status PrinterCommand::End(bool stopping) {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
    if (pid_ < 0) return outcome_;
    int status = 0;
    pid_t waited;
    do {
        // A stop signal, before or during the wait, bounds it.
        waited = stopping || StopSignal() != 0 ? WaitBounded(status) : waitpid(pid_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    pid_ = -1;
    TakeErrors();
    if (waited < 0) {
        outcome_ = Status::Fail("The printer command could not be waited for");
    } else if (WIFSIGNALED(status)) {
        outcome_ =
            Status::Fail("The printer command ended by signal " + std::to_string(WTERMSIG(status)));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        outcome_ = Status::Fail("The printer command ended with status " +
                                std::to_string(WEXITSTATUS(status)));
    }
    return outcome_;
}

// A run being stopped gives the command, its input closed, a short while to
// end by itself (a spooler handing the job on), then ends it: a command that
// takes nothing and never ends must not hold the stop up.
pid_t PrinterCommand::WaitBounded(int& status) {
    using std::chrono::milliseconds;
    const struct {
        milliseconds grace;
        int signal;  // sent when the grace has passed; 0: wait on
    } steps[] = {
        {milliseconds(2000), SIGTERM}, {milliseconds(1000), SIGKILL}, {milliseconds(0), 0}};
    for (const auto& step : steps) {
        const auto until = std::chrono::steady_clock::now() + step.grace;
        for (;;) {
            const pid_t waited = waitpid(pid_, &status, step.signal == 0 ? 0 : WNOHANG);
            if (waited != 0) return waited;  // ended, or an error (EINTR included)
            if (std::chrono::steady_clock::now() >= until) break;
            ::poll(nullptr, 0, 20);
        }
        ::kill(-pid_, step.signal);  // the command's process group
    }
    return -1;  // not reached: the last step waits without a bound
}

}  // namespace kw::platform
