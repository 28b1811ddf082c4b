/*
 * Turns a manifest into lines of text and reads such text back. The writer puts the drives before
 * the files, and the parser depends on that order: a file line is refused unless its drive has
 * been listed above it. Parsing goes line by line, chosen by the first word, and ends at the first
 * line that breaks a rule, with an error that gives its number.
 */
#include "tools/kwbackup/Manifest.h"

#include <set>
#include <sstream>

namespace kw::kwbackup {
namespace {

constexpr const char* kHeading = "kw backup manifest 1";
// SHA-256 gives 32 bytes, written as two hex digits each.
constexpr std::size_t kSumDigits = 64;

// Capital digits are refused, so a sum has one spelling only.
bool HexSum(const std::string& text) {
    if (text.size() != kSumDigits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The rest of a line after its first word and one blank.
std::string Rest(const std::string& line, const std::string& word) {
    return line.size() > word.size() ? line.substr(word.size() + 1) : "";
}

}  // namespace

// Searches from the front and gives a pointer into files, or null when no member has the name. The
// pointer lasts only while files is left unchanged.
const ManifestFile* Manifest::Find(const std::string& member) const {
    for (const ManifestFile& f : files)
        if (f.member == member) return &f;
    return nullptr;
}

bool MemberInLayout(const std::string& member) {
    // The shortest name that passes has three characters, such as "C/X"; the length is tested
    // first so that the two index reads stay inside the string.
    if (member.size() < 3 || member[0] < 'A' || member[0] > 'Z' || member[1] != '/') return false;
    const std::string name = member.substr(2);
    if (name == "." || name == "..") return false;
    for (char c : name) {
        // Where char is signed, a byte above 0x7F would be negative and count as a control
        // character; as unsigned it passes. Blanks must be refused because the manifest's file
        // lines are split at them.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u <= ' ' || u == 0x7F) return false;
    }
    return true;
}

std::string ManifestText(const Manifest& manifest) {
    std::ostringstream out;
    out << kHeading << "\n";
    out << "version " << manifest.version << "\n";
    out << "time " << manifest.time << "\n";
    // The map gives the drives in letter order, so equal manifests give equal text.
    for (const auto& [drive, here] : manifest.driveIsFolder)
        out << "drive " << drive << " " << (here ? "here" : "own") << "\n";
    for (const ManifestFile& f : manifest.files)
        out << "file " << f.member << " " << f.size << " " << f.sha256 << "\n";
    return out.str();
}

platform::Result<Manifest> ParseManifest(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeading)
        return platform::Error{"the manifest does not begin with \"" + std::string(kHeading) +
                               "\""};
    Manifest manifest;
    std::set<std::string> members;
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        const std::string at = "manifest line " + std::to_string(number);
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "version") {
            manifest.version = Rest(line, word);
        } else if (word == "time") {
            manifest.time = Rest(line, word);
        } else if (word == "drive") {
            std::string letter, where, extra;
            // A word too many lands in extra, which has to stay empty.
            words >> letter >> where >> extra;
            if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z' ||
                (where != "here" && where != "own") || !extra.empty())
                return platform::Error{at + " is not a drive: " + line};
            manifest.driveIsFolder[letter[0]] = where == "here";
        } else if (word == "file") {
            ManifestFile f;
            std::string size, extra;
            words >> f.member >> size >> f.sha256 >> extra;
            if (!MemberInLayout(f.member))
                return platform::Error{at + " names a file outside the layout: " + f.member};
            // At most 18 digits, so the largest size, 999999999999999999, fits an unsigned long
            // long and stoull below cannot throw.
            if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos ||
                size.size() > 18 || !HexSum(f.sha256) || !extra.empty())
                return platform::Error{at + " is not a file's size and sum: " + line};
            if (!members.insert(f.member).second)
                return platform::Error{at + " names " + f.member + " a second time"};
            if (manifest.driveIsFolder.count(f.member[0]) == 0)
                return platform::Error{at + ": the drive of " + f.member + " is not listed"};
            f.size = std::stoull(size);
            manifest.files.push_back(std::move(f));
        } else if (!line.empty()) {
            return platform::Error{at + " cannot be read: " + line};
        }
    }
    return manifest;
}

}  // namespace kw::kwbackup
