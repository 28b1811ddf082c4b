#include "platform/DirectoryNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace kw::platform {
namespace {

// Whether directory holds an entry of exactly this name (of any kind: a
// folder on the way to a file is looked up like the file).
bool HasEntry(const std::string& directory, std::string_view name) {
    struct stat info {};
    const std::string path =
        (directory.empty() ? std::string(".") : directory) + '/' + std::string(name);
    return lstat(path.c_str(), &info) == 0;
}

std::string Cased(std::string_view name, bool upper) {
    std::string out(name);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    return out;
}

// Trying one spelling costs about as much as reading this many bytes of a
// folder (measured on ext4: a name looked up against a folder's listing).
constexpr std::uintmax_t kSpellingCostInFolderBytes = 128;
constexpr int kMostLettersToSpell = 16;

// The size a folder reports (for a cost estimate only; 0 when unknown).
std::uintmax_t FolderBytes(const std::string& directory) {
    struct stat info {};
    if (stat(directory.empty() ? "." : directory.c_str(), &info) != 0) return 0;
    return static_cast<std::uintmax_t>(info.st_size);
}

// Positions of the ASCII letters of name: the places where spellings differ.
std::vector<std::size_t> LetterPositions(std::string_view name) {
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(name[i]))) letters.push_back(i);
    return letters;
}

// Every spelling of name tried in byte order (upper case sorts first, the
// first letter weighs most), so the first one there is the first matching
// entry in byte order, as a listing would find it. Only when that costs
// less than reading the folder: a folder of many files and a short name.
std::optional<std::optional<std::string>> FindBySpelling(const std::string& directory,
                                                         std::string_view name) {
    const std::vector<std::size_t> letters = LetterPositions(name);
    if (letters.size() > kMostLettersToSpell) return std::nullopt;
    const std::uintmax_t spellings = std::uintmax_t{1} << letters.size();
    if (spellings * kSpellingCostInFolderBytes > FolderBytes(directory)) return std::nullopt;
    // Each spelling looked up in the folder itself, not along the whole path.
    const int folder =
        open(directory.empty() ? "." : directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return std::optional<std::string>();  // no folder: nothing in it
    std::optional<std::string> found;
    std::string spelling(name);
    for (std::uintmax_t v = 0; v < spellings && !found; ++v) {
        for (std::size_t j = 0; j < letters.size(); ++j) {
            const bool lower = (v >> (letters.size() - 1 - j) & 1) != 0;
            const auto c = static_cast<unsigned char>(name[letters[j]]);
            spelling[letters[j]] = static_cast<char>(lower ? std::tolower(c) : std::toupper(c));
        }
        struct stat info {};
        if (fstatat(folder, spelling.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) found = spelling;
    }
    close(folder);
    return found;  // none when no spelling is there
}

// Every entry name of directory (without "." and ".."), in the folder's own order.
std::vector<std::string> ReadEntries(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

// Of the entries that match name in any case, the first in byte order.
std::optional<std::string> FirstMatch(const std::vector<std::string>& entries,
                                      std::string_view name) {
    const std::string* first = nullptr;
    for (const std::string& entry : entries) {
        if (SameNameIgnoringCase(entry, name) && (first == nullptr || entry < *first))
            first = &entry;
    }
    if (first == nullptr) return std::nullopt;
    return *first;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<std::string> ListEntries(const std::string& directory) {
    std::vector<std::string> names = ReadEntries(directory);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> DirectoryListings::FindEntry(const std::string& directory,
                                                        std::string_view name) {
    if (name.empty()) return std::nullopt;
    // The spellings names usually have, each tried without reading the folder.
    if (HasEntry(directory, name)) return std::string(name);
    for (const std::string& spelling : {Cased(name, true), Cased(name, false)}) {
        if (spelling != name && HasEntry(directory, spelling)) return spelling;
    }
    if (Knows(directory)) {
        auto known = FirstMatch(listings_[directory], name);
        if (known && HasEntry(directory, *known)) return known;
    }
    // Not there under a usual spelling: every other spelling, or the folder as it is now.
    if (auto spelled = FindBySpelling(directory, name)) return *spelled;
    return FirstMatch(Entries(directory, true), name);
}

const std::vector<std::string>& DirectoryListings::Entries(const std::string& directory,
                                                           bool refresh) {
    auto found = listings_.find(directory);
    if (found != listings_.end() && !refresh) return found->second;
    ++reads_;
    if (found == listings_.end())
        return listings_.emplace(directory, ReadEntries(directory)).first->second;
    found->second = ReadEntries(directory);
    return found->second;
}

}  // namespace kw::platform
