#include "platform/PrinterCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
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
    SpawnSettings(int input, int log) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, log, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, log, STDERR_FILENO);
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
    pid_t pid = -1;
    int error = reading < 0 || writing < 0 ? errno : 0;
    if (error == 0) {
        SpawnSettings settings(reading, *log);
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
        return Error{"Cannot start the printer command " + command + ": " + SystemError(error)};
    }
    return PrinterCommand(writing, pid);
}

PrinterCommand::PrinterCommand(PrinterCommand&& other) noexcept
    : input_(std::exchange(other.input_, -1)),
      pid_(std::exchange(other.pid_, -1)),
      outcome_(std::move(other.outcome_)) {}

PrinterCommand& PrinterCommand::operator=(PrinterCommand&& other) noexcept {
    if (this != &other) {
        Finish();
        input_ = std::exchange(other.input_, -1);
        pid_ = std::exchange(other.pid_, -1);
        outcome_ = std::move(other.outcome_);
    }
    return *this;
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
