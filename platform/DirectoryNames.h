#pragma once
// Names in a Linux directory matched the DOS way: without regard to case.
// Used inside the platform layer only (DOS names, program look-up).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw::platform {

// ASCII case-insensitive equality of two names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
// The entry of directory named like name in any case: the exact spelling when
// it exists, else the first matching entry in byte order; none when nothing matches.
std::optional<std::string> FindEntryIgnoringCase(const std::string& directory,
                                                 std::string_view name);
// Every entry name of directory (without "." and ".."), in byte order.
std::vector<std::string> ListEntries(const std::string& directory);
// Whether path names a regular file (after following links).
bool IsRegularFile(const std::string& path);

}  // namespace kw::platform
