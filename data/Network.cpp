#include "data/Network.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "platform/ProgramEnd.h"

namespace kw::data {
namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text padded with blanks and cut to width.
std::string Fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

int ResultOf(const platform::Status& status) { return status.ok() ? 0 : 1; }

}  // namespace

Network::Network(std::optional<int> station, platform::DosFileSystem& fs, platform::FileSet& files,
                 platform::RecordLocks& locks, screen::Video& video)
    : station_(station), fs_(fs), files_(files), locks_(locks), video_(video) {}

void Network::GetStationNumber(std::string& s) const {
    // Without the shell the connection number reads as 00. A number that two
    // digits cannot hold reads as 99, never as its last two digits (105 must
    // not pass for station 5): either way the start-up finds it outside 1-20.
    int number = station_.value_or(0);
    number = std::clamp(number, 0, 99);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", number);
    s = digits + (s.size() > 2 ? s.substr(2) : std::string());
}

void Network::MakeFcbName(std::string& p) const {
    const std::string given = p;
    std::string name = Trimmed(p);
    auto fatal = [&](const std::string& message) {
        video_.ClearToEnd(1, 1);
        video_.PrintAtCursor(message, true);
        throw platform::ProgramEnd{platform::kExitFatal, message, {}};
    };
    if (name.size() < 2) fatal("Bad Length FCB Passed In >" + given);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.find(':') == std::string::npos) name = std::string(1, fs_.CurrentDrive()) + ":" + name;
    if (name.find('.') == std::string::npos) name += ".   ";
    const std::size_t point = name.find('.');
    name = Fitted(name.substr(0, point), 10) + "." + Fitted(name.substr(point + 1), 3);
    if (name[2] == ' ') fatal("Illegal FCB Passed In >" + given);
    p = std::move(name);
}

std::string Network::LogicalRecordName(int fileNo, long recordNo) const {
    if (!files_.IsOpen(fileNo)) return {};
    std::string fcb = files_.DosName(fileNo);
    MakeFcbName(fcb);  // puts the current drive in front when the name has none
    // The 16-bit record number as hex digits, its low byte first.
    const unsigned number = static_cast<unsigned>(recordNo) & 0xFFFFu;
    char digits[5];
    std::snprintf(digits, sizeof digits, "%02X%02X", number & 0xFFu, number >> 8);
    return fcb.substr(0, 1) + fcb.substr(2, 8) + fcb.substr(11, 3) + digits;
}

int Network::ClearFile(const std::string& dosPath) {
    std::string fcb = dosPath;
    MakeFcbName(fcb);  // a name that is no file name ends the program here
    return ResultOf(locks_.ClearFile(fs_.Resolve(Trimmed(dosPath))));
}

int Network::UpdateFileSize(int /*fileNo*/) {
    // Record counts are read from the file itself each time: nothing to update.
    return 0;
}

int Network::LogRecord(int fileNo, long recordNo) {
    if (!files_.IsOpen(fileNo)) return 1;
    return ResultOf(locks_.LogRecord(files_.Path(fileNo), recordNo));
}

int Network::LockRecordSet(int /*value*/) { return ResultOf(locks_.LockRecordSet()); }

int Network::ClearRecord(int fileNo, long recordNo) {
    if (!files_.IsOpen(fileNo)) return 1;
    return ResultOf(locks_.ClearRecord(files_.Path(fileNo), recordNo));
}

platform::Status RunLockedWrite(Network& net, int fileNo, long lockRecordNo,
                                const std::function<platform::Status()>& write) {
    // The lock is advisory: a write whose lock was refused still goes ahead,
    // as every workstation's writer does. What the caller learns is whether
    // the write itself was done.
    net.LogRecord(fileNo, lockRecordNo);
    net.LockRecordSet(1);
    platform::Status written = write();
    net.ClearRecord(fileNo, lockRecordNo);
    return written;
}

platform::Status WriteLockedRecord(Network& net, platform::FileSet& files, int fileNo,
                                   long lockRecordNo, long recordNo, const std::string& bytes) {
    return RunLockedWrite(net, fileNo, lockRecordNo,
                          [&] { return files.WriteRecord(fileNo, recordNo, bytes); });
}

}  // namespace kw::data
