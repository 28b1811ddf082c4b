#pragma once
// The key script reader behind MakeScriptKeySource, also reading a script as
// it arrives on a stream (standard input). Used inside the platform layer only.
#include <deque>
#include <istream>
#include <memory>
#include <string_view>

#include "platform/KeySource.h"

namespace kw::platform {

// The keys of one line of a key script, appended to out.
void ParseKeyScriptLine(std::string_view line, std::deque<KeyEvent>& out);
// Keys from a script read line by line from in (which must outlive the source).
std::unique_ptr<KeySource> MakeStreamKeySource(std::istream& in);

}  // namespace kw::platform
