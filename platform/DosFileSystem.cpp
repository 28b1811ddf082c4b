/*
 * Maps DOS names to Linux paths and carries out file operations on them. The constructor fixes the
 * working directory first, because relative drive directories are based on it, and then picks the
 * current drive. A name is split by ParseDosName, and Resolve walks its steps down from the
 * drive's directory, asking the shared folder listings for the spelling on disk. The tests,
 * removes, renames and folder syncs go through Resolve, where an empty path stands for a bad name.
 * FindFileDrive does its own walk, because it tries several drives.
 */
#include "platform/DosFileSystem.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/BlockFile.h"
#include "platform/DirectoryNames.h"

namespace kw::platform {
namespace {

// A DOS name taken apart: its drive and the path steps below the drive's directory.
struct DosPath {
    char drive = 'C';
    // Holds at least one step in a path that ParseDosName returns, so FindFileDrive may call
    // back() without a test.
    std::vector<std::string> steps;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits "X:NAME.EXT" or "X:\SUB\NAME.EXT"; none for an invalid drive, a
// blank name, or a step ".." that would leave the drive's directory.
std::optional<DosPath> ParseDosName(std::string_view name, char currentDrive) {
    while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    DosPath path;
    path.drive = currentDrive;
    // "b:\Data\.\KEY.DAT" gives drive 'B' and the steps "Data" and "KEY.DAT". The backslash after
    // the colon ends an empty step, which is dropped, so "B:KEY.DAT" and "B:\KEY.DAT" name the
    // same file.
    if (name.size() >= 2 && name[1] == ':') {
        unsigned char letter = static_cast<unsigned char>(name[0]);
        if (!std::isalpha(letter)) return std::nullopt;
        path.drive = static_cast<char>(std::toupper(letter));
        name.remove_prefix(2);
    }
    std::string step;
    auto endStep = [&]() -> bool {
        // Refused wherever it stands: even "A\..\B" gives no path.
        if (step == "..") return false;
        if (!step.empty() && step != ".") path.steps.push_back(step);
        step.clear();
        return true;
    };
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!endStep()) return std::nullopt;
        } else {
            step += c;
        }
    }
    // The last step has no separator behind it, so it is ended here. A name such as "C:\" or "."
    // leaves no steps and names nothing.
    if (!endStep() || path.steps.empty()) return std::nullopt;
    return path;
}

bool HasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// DOS wildcard match without regard to case: '?' one character, '*' any run.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Only the latest '*' is remembered: starP is its place in the pattern, starN the end of the
    // run it takes so far. For "A*C" against "ABCC" the run starts empty, grows to "B", then to
    // "BC" when the first 'C' leaves a character over, and the last 'C' matches.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // Tested before the plain comparison, so that a '*' in the pattern is a wildcard even
        // where the name itself holds a '*'.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' ||
                    SameNameIgnoringCase(pattern.substr(p, 1), name.substr(n, 1)))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Anything but stars left in the pattern is a miss: "A?" does not match "A". The dot is an
    // ordinary character, so "*.*" matches only names that contain one.
    return p == pattern.size();
}

// Works on the text alone, so the directory need not exist: "data/../db/" with base "/srv" gives
// "/srv/db". The end slash goes because Resolve adds '/' before each step; a lone "/" is kept.
std::string CleanDirectory(const std::string& dir, const std::string& base) {
    std::filesystem::path path(dir);
    if (path.is_relative()) path = std::filesystem::path(base) / path;
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Symbolic links are followed as far as the paths exist, so two spellings of one directory compare
// equal. When either path cannot be examined, the texts decide.
bool SameDirectory(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    auto ca = std::filesystem::weakly_canonical(a, ea);
    auto cb = std::filesystem::weakly_canonical(b, eb);
    if (ea || eb) return a == b;
    return ca == cb;
}

std::string CurrentDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string(".") : path.string();
}

}  // namespace

DosFileSystem::DosFileSystem(std::map<char, std::string> drives, std::string workingDir)
    : workingDir_(CleanDirectory(workingDir, CurrentDirectory())) {
    for (auto& [letter, dir] : drives) {
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        // Letters outside A to Z are dropped. When both 'D' and 'd' are given, 'd' comes later in
        // the map and its directory wins.
        if (upper >= 'A' && upper <= 'Z') drives_[upper] = CleanDirectory(dir, workingDir_);
    }
    // The current drive is C unless a mapped drive stands for the working directory.
    auto c = drives_.find('C');
    // C keeps its place when it stands for the working directory, even if other drives do too.
    // Otherwise the first matching letter in alphabetical order is taken.
    if (c == drives_.end() || !SameDirectory(c->second, workingDir_)) {
        for (const auto& [letter, dir] : drives_) {
            if (SameDirectory(dir, workingDir_)) {
                currentDrive_ = letter;
                break;
            }
        }
    }
}

DosFileSystem::DosFileSystem(const Settings& settings)
    : DosFileSystem(settings.drives, CurrentDirectory()) {}

void DosFileSystem::SelectDrive(char letter) {
    // Clearing bit 0x20 turns 'd' (0x64) into 'D' (0x44). A character that gives no letter leaves
    // the current drive as it was; an unmapped letter is accepted and DriveDirectory then answers
    // with the working directory.
    char upper = static_cast<char>(letter & ~0x20);
    if (upper >= 'A' && upper <= 'Z') currentDrive_ = upper;
}

std::string DosFileSystem::DriveDirectory(char letter) const {
    auto it = drives_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    return it == drives_.end() ? workingDir_ : it->second;
}

std::string DosFileSystem::Resolve(std::string_view dosName) const {
    auto parsed = ParseDosName(dosName, currentDrive_);
    if (!parsed) return std::string();  // names nothing: opens and tests fail as "not found"
    std::string path = DriveDirectory(parsed->drive);
    for (const std::string& step : parsed->steps) {
        // The next step is looked up under the spelling found here, so the walk follows the real
        // folders. With drive C at "/srv/c" holding only "Data", "c:\data\new.dat" becomes
        // "/srv/c/Data/new.dat".
        auto entry = listings_.FindEntry(path, step);
        path += '/';
        path += entry ? *entry : step;
    }
    return path;
}

bool DosFileSystem::Exists(std::string_view dosName) const {
    return IsRegularFile(Resolve(dosName));
}

bool DosFileSystem::Remove(std::string_view dosName) const {
    std::string path = Resolve(dosName);
    return IsRegularFile(path) && unlink(path.c_str()) == 0;
}

bool DosFileSystem::Rename(std::string_view from, std::string_view to) const {
    const std::string source = Resolve(from);
    // An existing target of any case is the one replaced.
    const std::string target = Resolve(to);
    // A target on another file system makes the rename fail and leaves the source where it was;
    // nothing is copied.
    return IsRegularFile(source) && std::rename(source.c_str(), target.c_str()) == 0;
}

bool DosFileSystem::SyncFolderOf(std::string_view dosName) const {
    const std::string path = Resolve(dosName);
    return !path.empty() && BlockFile::SyncFolderOf(path).ok();
}

// A drive given in the name is checked but not used for the search, and A and B are never
// searched.
char DosFileSystem::FindFileDrive(std::string_view dosName) const {
    auto parsed = ParseDosName(dosName, currentDrive_);
    if (!parsed) return '?';
    const std::string& last = parsed->steps.back();
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        // The current drive may be unmapped; DriveDirectory then gives the working directory for
        // it.
        if (drives_.count(letter) == 0 && letter != currentDrive_) continue;
        std::string dir = DriveDirectory(letter);
        for (std::size_t i = 0; i + 1 < parsed->steps.size(); ++i) {
            auto entry = listings_.FindEntry(dir, parsed->steps[i]);
            dir += '/';
            dir += entry ? *entry : parsed->steps[i];
        }
        if (HasWildcards(last)) {
            // The listing read before, then, when it has no match, the folder as it is now.
            const bool known = listings_.Knows(dir);
            for (bool refresh : {false, true}) {
                if (refresh && !known) break;  // just read: it is the folder as it is now
                for (const std::string& entry : listings_.Entries(dir, refresh)) {
                    // The entry may come from an old listing, so the disk is asked whether the
                    // file is still there. A folder whose name fits the pattern does not count.
                    if (WildcardMatch(last, entry) && IsRegularFile(dir + '/' + entry))
                        return letter;
                }
            }
        } else {
            auto entry = listings_.FindEntry(dir, last);
            if (entry && IsRegularFile(dir + '/' + *entry)) return letter;
        }
    }
    return '?';
}

}  // namespace kw::platform
