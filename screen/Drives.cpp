#include "screen/Drives.h"

#include <cctype>

namespace kw::screen {

void GetCurrentDrive(const platform::DosFileSystem& fs, std::string& drive) {
    if (drive.empty()) return;  // the letter travels in an existing character
    drive[0] = fs.CurrentDrive();
}

void SelectDrive(platform::DosFileSystem& fs, const std::string& drive) {
    if (drive.empty()) return;
    const char letter = static_cast<char>(static_cast<unsigned char>(drive[0]) & ~0x20);
    if (letter < 'A' || letter > 'Z') return;  // no such drive: the current one stays
    fs.SelectDrive(letter);
}

void FindFileDrive(const platform::DosFileSystem& fs, std::string& name) {
    if (name.empty()) return;
    // The drive named in the text is ignored: the search always starts at C:.
    std::string_view file(name);
    while (!file.empty() && (file.front() == ' ' || file.front() == '\t')) file.remove_prefix(1);
    if (file.size() >= 2 && file[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(file[0]))) {
            name[0] = '?';
            return;
        }
        file.remove_prefix(2);
    }
    while (!file.empty() && file.back() == ' ') file.remove_suffix(1);
    if (file.empty() || file.front() == '.') {
        name[0] = '?';  // no file name to look for
        return;
    }
    name[0] = fs.FindFileDrive(file);
}

}  // namespace kw::screen
