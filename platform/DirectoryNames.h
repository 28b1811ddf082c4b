#pragma once
// Names in a Linux directory matched the DOS way: without regard to case.
// Used inside the platform layer only (DOS names, program look-up).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw::platform {

// ASCII case-insensitive equality of two names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
// Every entry name of directory (without "." and ".."), in byte order.
std::vector<std::string> ListEntries(const std::string& directory);
// Whether path names a regular file (after following links).
bool IsRegularFile(const std::string& path);

// The entries of folders, found without regard to case and read as seldom as
// possible, for one program run: a name is tried as spelled, then in upper
// and in lower case; only when none of these is there is the folder's
// listing used, read once and read again only when a name is not in it (or
// the entry it names has gone). A short name in a large folder is instead
// tried in all its spellings, which costs less than reading the folder. A
// data folder of thousands of other files thus costs little more than an
// empty one, and every answer is the folder as it is now.
class DirectoryListings {
  public:
    // The entry of directory named like name in any case: the spelling as
    // given when it exists, else all upper case, all lower case, else the
    // first matching entry in byte order; none when nothing matches.
    std::optional<std::string> FindEntry(const std::string& directory, std::string_view name);
    // The entries of directory, in no particular order: as read before, or
    // read now when they never were or refresh is asked.
    const std::vector<std::string>& Entries(const std::string& directory, bool refresh);
    // Whether the entries of directory were read before.
    bool Knows(const std::string& directory) const { return listings_.count(directory) != 0; }
    // How many times a folder was read.
    int Reads() const { return reads_; }

  private:
    std::map<std::string, std::vector<std::string>> listings_;
    int reads_ = 0;
};

}  // namespace kw::platform
