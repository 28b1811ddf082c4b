#pragma once
// Runs part of a test in a forked child whose files cannot grow beyond a
// given size (RLIMIT_FSIZE), as on a disk that has just filled up: the child
// ignores SIGXFSZ, so a write past the limit fails with EFBIG (after writing
// what fits below the limit) instead of killing the process. What the child
// reports comes back through a pipe, which the limit does not touch; the
// parent then looks at the files the child left.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace kw::test {

struct LimitedRun {
    int exitStatus = -1;  // the child's exit status; -1 when it did not exit normally
    std::string report;   // what the child reported
};

using Report = std::function<void(const std::string&)>;

// Runs body in the child; body reports through its argument and returns the
// child's exit status. The child ends with _exit: no destructor of the
// parent's objects runs twice.
inline LimitedRun RunWithFileSizeLimit(off_t limit, const std::function<int(const Report&)>& body) {
    LimitedRun run;
    int channel[2];
    if (pipe(channel) != 0) return run;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return run;
    }
    if (child == 0) {
        close(channel[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(125);
        const Report report = [&](const std::string& text) {
            std::size_t done = 0;
            while (done < text.size()) {
                const ssize_t n = write(channel[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
        };
        _exit(body(report));
    }
    close(channel[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        run.report.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}

}  // namespace kw::test
