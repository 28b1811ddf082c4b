/*
 * Turns the kernel's mount table into Mount records and answers questions about them.
 * ReadMountInfo feeds the whole text through ParseMountInfo, which drops lines that
 * ParseMountInfoLine rejects. MountHolding then picks the mount for a path, and LocalLockOptions
 * filters the options gathered while parsing. Apart from ReadMountInfo, the functions work on
 * their arguments alone.
 */
#include "platform/MountInfo.h"

#include <fstream>
#include <sstream>

namespace kw::platform {
namespace {

// Undoes the octal escapes (\040 for a blank) mountinfo writes in paths.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape takes four characters, the backslash and three octal digits; anything shorter
        // or with other digits is copied as it stands. In "/my\040disk" the digits 040 give 32, a
        // blank, and i moves past them.
        if (text[i] == '\\' && text.size() - i >= 4) {
            const std::string digits = text.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Appends to out, so the mount's options and the file system's end up in one list.
void AddOptions(const std::string& list, std::vector<std::string>& out) {
    std::stringstream in(list);
    for (std::string option; std::getline(in, option, ',');)
        if (!option.empty()) out.push_back(option);
}

// The character after the mount point must be a slash or the end: "/mnt/data" holds "/mnt/data/x"
// but not "/mnt/database". The root needs its own case, as its slash is already the whole point.
bool LiesUnder(const std::string& path, const std::string& point) {
    if (point == "/") return !path.empty() && path[0] == '/';
    return path.compare(0, point.size(), point) == 0 &&
           (path.size() == point.size() || path[point.size()] == '/');
}

}  // namespace

std::optional<Mount> ParseMountInfoLine(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    // id, parent, major:minor, root, mount point, options, optional fields, "-",
    // type, source, file system options.
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    // The search starts at field 6 because there may be no optional fields at all. Without a "-"
    // it stops at or beyond the end, and the line is refused here; type and source must both
    // follow the dash.
    if (fields.size() < 6 || dash + 2 >= fields.size()) return std::nullopt;
    Mount mount;
    mount.mountPoint = Unescaped(fields[4]);
    if (mount.mountPoint.empty() || mount.mountPoint[0] != '/') return std::nullopt;
    AddOptions(fields[5], mount.options);
    mount.type = fields[dash + 1];
    mount.source = Unescaped(fields[dash + 2]);
    // The file system's options may be absent; the mount is still accepted.
    if (dash + 3 < fields.size()) AddOptions(fields[dash + 3], mount.options);
    return mount;
}

std::vector<Mount> ParseMountInfo(const std::string& text) {
    std::vector<Mount> mounts;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (auto mount = ParseMountInfoLine(line)) mounts.push_back(std::move(*mount));
    return mounts;
}

std::vector<Mount> ReadMountInfo() {
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    // When the file could not be opened nothing is copied, and the empty text parses to no mounts.
    text << in.rdbuf();
    return ParseMountInfo(text.str());
}

// Paths are compared as text, with no links resolved.
std::optional<Mount> MountHolding(const std::vector<Mount>& mounts, const std::string& path) {
    const Mount* best = nullptr;
    for (const Mount& m : mounts) {
        if (!LiesUnder(path, m.mountPoint)) continue;
        // With "/" and "/mnt" both holding "/mnt/x", the longer "/mnt" wins; >= lets a later mount
        // on the same point replace an earlier one.
        if (!best || m.mountPoint.size() >= best->mountPoint.size()) best = &m;
    }
    if (!best) return std::nullopt;
    return *best;
}

std::vector<std::string> LocalLockOptions(const Mount& mount) {
    const bool nfs = mount.type == "nfs" || mount.type == "nfs4";
    const bool smb = mount.type == "cifs" || mount.type == "smb3" || mount.type == "smbfs";
    std::vector<std::string> found;
    // Options are compared whole and only for their own kind of file system, so "local_lock=none"
    // is not reported, nor is "nolock" on a cifs mount.
    for (const std::string& option : mount.options) {
        if (nfs &&
            (option == "nolock" || option == "local_lock=all" || option == "local_lock=posix"))
            found.push_back(option);
        if (smb && option == "nobrl") found.push_back(option);
    }
    return found;
}

}  // namespace kw::platform
