#pragma once
// The keyboard of the terminal session. Used inside the platform layer only.
#include <memory>

#include "platform/KeySource.h"
#include "platform/TerminalSession.h"

namespace kw::platform {

// Keys read from the terminal, as key code texts; a resize redraws the page.
std::unique_ptr<KeySource> MakeTerminalKeySource(std::shared_ptr<TerminalSession> session);

}  // namespace kw::platform
