/*
 * Turns the action Next picks for a write into its effect; if the half write itself fails, that
 * error is returned in place of the armed one.
 */
#include "platform/WriteFaults.h"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace kw::platform {

std::optional<Status> WriteFaults::Apply(std::string_view bytes, const std::string& name,
                                         const std::function<Status(std::string_view)>& writeHalf) {
    const Action action = Next();
    if (action == Action::Write) return std::nullopt;
    // Five bytes write 2; a single byte has no half to write.
    if (halfWritten_ && bytes.size() > 1) {
        Status half = writeHalf(bytes.substr(0, bytes.size() / 2));
        if (!half) return half;
    }
    // SIGKILL cannot be caught, so no destructor runs.
    if (action == Action::Stop) ::raise(SIGKILL);
    errno = ENOSPC;
    return Status::Fail("Cannot write " + name + ": " + std::strerror(ENOSPC) + " (test fault)");
}

}  // namespace kw::platform
