#include "data/IndexAccess.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "indexkit/IndexKitResult.h"
#include "platform/ProgramEnd.h"
#include "screen/FileErrors.h"
#include "screen/Messages.h"

namespace kw::data {
namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Number(long n) { return std::to_string(n); }

// One or two decimal digits: a file number field of a command.
bool IsFileNumber(const std::string& field) {
    // The limit of two digits also keeps std::stoi from overflowing on the field.
    return !field.empty() && field.size() <= 2 &&
           std::all_of(field.begin(), field.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

[[noreturn]] void EndProgram(const std::string& message) {
    throw platform::ProgramEnd{platform::kExitFatal, message, {}};
}

}  // namespace

std::string IndexResultText(int code, const std::string& indexName) {
    switch (code) {
        case 4:
            return "Wrong Key For Integer File";
        case 5:
            return "Generic Integer";
        case 6:
            return "Key Not Found On Delete";
        case 7:
            return "Wrong # Primary Keys";
        case 8:
            return "Bad Command String";
        case 9:
            return "Key Space Full";
        case 10:
            return "Key Too Large";
        case 11:
            return "Access of UnOpened File";
        case 22:
            return "File Not Created on Open";
        case 23:
            return "Out Of Directory Space";
        case 24:
            return "Diskette Full";
        case 25:
            return "Write Error";
        case 26:
            return "File Not Present When Closed";
        case 27:
            return "Read Error - End of File";
        case indexkit::IdxResult::kDamaged:
            // Added by this system's kit: say what to do, and where.
            return indexName.empty() ? "Damaged - Run kwidx check"
                                     : "Damaged: " + indexName + " - Run kwidx check";
        case indexkit::IdxResult::kLockFailed:
            return "Lock Failed - Check the .kwlock Folder";
        default:
            // Codes without a text of their own give "", and StatusMessage still shows their
            // number.
            return "";
    }
}

void IndexAccess::CallIndexKit() {
    vars_.IdxRecord = 0;
    vars_.IdxStatus = 0;
    vars_.IdxKeyOffset = 0;
    std::string command = vars_.IdxCommand;
    int result = 0, recordNo = 0, keyOffset = 0;
    kit_.Command(command, result, recordNo, keyOffset);
    if (!kit_.RefusedLink().empty()) screen::EndOnRefusedLink(screen_, kit_.RefusedLink());
    if (kit_.Reopens() != reopensSeen_) {
        // The kit opened an index that a rebuild or build replaced: the data
        // files put in place with it are opened anew before a record is read.
        reopensSeen_ = kit_.Reopens();
        files_.FollowReplacedFiles();
    }
    NoteIndexName(result);
    RefreshDataFile(vars_.IdxCommand, result);
    // The kit's record number is 16 bits, read as unsigned (-1 is 65535).
    const unsigned record = static_cast<std::uint16_t>(recordNo);
    const bool insert = Upper(vars_.IdxCommand.substr(0, 1)) == "I";
    if (insert &&
        (result == indexkit::IdxResult::kRecordLimit || (result == 0 && record > kIdxRecordLimit)))
        EndOnRecordLimit();
    if (record > kIdxRecordLimit) {
        // No program of the system hands out such a number: the entry that
        // holds it is damage, and nothing can be done with its record.
        vars_.IdxStatus = indexkit::IdxResult::kDamaged;
        const std::string message = StatusMessage(vars_.IdxStatus);
        screen::ShowKeyBar(screen_, message);
        screen::WaitEsc(screen_);
        throw platform::ProgramEnd{platform::kExitFileError, message, {}};
    }
    vars_.IdxStatus = result;
    ReportIndexError();
    vars_.IdxRecord = static_cast<int>(record);
    vars_.IdxKeyOffset = static_cast<std::uint16_t>(keyOffset);
}

void IndexAccess::EndOnRecordLimit() {
    // The kit refused the number before it changed anything.
    const std::string message = " * Index Overflow - Record 32766 Exceeded * ";
    screen::ShowKeyBar(screen_, message);
    screen::WaitEsc(screen_);
    EndProgram(message);
}

void IndexAccess::ReportIndexError() { ReportStatus(vars_.IdxStatus); }

std::string IndexAccess::StatusMessage(int status) const {
    const std::string letter = vars_.IdxCommand.substr(0, 1);
    const std::string code = " " + Number(status);
    // Codes above 27 have no text in the table and are shown as a bad code, except for a failed
    // lock, which has its own advice.
    if (status > 27 && status != indexkit::IdxResult::kLockFailed)
        return " * Command:" + letter + "    " + code + ":Index Code Bad* ";
    return " * Command:" + letter + "    " + code + ":Index " +
           IndexResultText(status, IndexNameOf(vars_.IdxCommand)) + " * ";
}

void IndexAccess::ReportStatus(int status) {
    // Zero, negative codes and 12 to 16 are passed over without a message; the caller sees them in
    // IdxStatus alone.
    if (status < 1 || (status >= 12 && status <= 16)) return;
    const std::string message = StatusMessage(status);
    screen::ShowKeyBar(screen_, message);
    screen::WaitEsc(screen_);
    // A full directory or disk ends the run. After other errors control goes back to the caller,
    // who must test IdxStatus.
    if (status == 23 || status == 24) EndProgram(message);
}

std::string IndexAccess::IndexName(int fileNo) const {
    if (fileNo < 1 || fileNo >= static_cast<int>(indexNames_.size())) return {};
    return indexNames_[static_cast<std::size_t>(fileNo)];
}

namespace {

// The file number a command on an open index is about (0 when it names none).
int CommandFileNo(const std::string& command) {
    // The field that holds the file number, by command letter.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t sep; (sep = command.find('\\', start)) != std::string::npos; start = sep + 1)
        fields.push_back(command.substr(start, sep - start));
    fields.push_back(command.substr(start));
    const std::string letter = Upper(fields[0]);
    std::size_t at = 0;
    if (letter == "K" || letter == "I" || letter == "B") at = 1;
    if (letter == "F" || letter == "G" || letter == "S") at = 2;
    if (letter == "A" || letter == "D") at = 3;
    if (at == 0 || at >= fields.size()) return 0;
    const std::string& f = fields[at];
    return IsFileNumber(f) ? std::stoi(f) : 0;
}

// Whether a command's result hands the caller an entry whose record it reads next.
bool LeadsToARecord(char letter, int result) {
    const bool step = letter == 'F' || letter == 'A' || letter == 'G' || letter == 'S';
    return step && (result == 0 || result == indexkit::IdxResult::kNotFoundNext);
}

}  // namespace

std::string IndexAccess::IndexNameOf(const std::string& command) const {
    const std::string letter = Upper(command.substr(0, 1));
    if (letter == "O" || letter == "C") {
        const std::size_t sep = command.find('\\');
        if (sep == std::string::npos) return {};
        return command.substr(sep + 1, command.find('\\', sep + 1) - sep - 1);
    }
    const int fileNo = CommandFileNo(command);
    return fileNo > 0 ? IndexName(fileNo) : std::string();
}

void IndexAccess::RefreshDataFile(const std::string& command, int result) {
    if (command.empty()) return;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(command[0])));
    if (!LeadsToARecord(letter, result)) return;
    const int fileNo = CommandFileNo(command);
    if (fileNo < 1 || !files_.IsOpen(fileNo)) return;
    // Readers take no record locks; a failed refresh only leaves the cache as it was.
    (void)net_.Locks().Refresh(files_.Path(fileNo));
}

// Keeps the remembered names in step with the kit, taking the file number from behind the last
// backslash. It runs for failed commands too: a failed open leaves the number without a name.
void IndexAccess::NoteIndexName(int result) {
    const std::string letter = Upper(vars_.IdxCommand.substr(0, 1));
    if (letter != "O" && letter != "C" && letter != "K") return;
    const std::size_t last = vars_.IdxCommand.rfind('\\');
    if (last == std::string::npos) return;
    const std::string f = vars_.IdxCommand.substr(last + 1);
    if (!IsFileNumber(f)) return;
    const int fileNo = std::stoi(f);
    if (fileNo < 1 || fileNo >= static_cast<int>(indexNames_.size())) return;
    std::string& name = indexNames_[static_cast<std::size_t>(fileNo)];
    // The kit closes what the file number held before it opens or makes another.
    name.clear();
    if (letter != "K" && result == 0) name = IndexNameOf(vars_.IdxCommand);
}

void IndexAccess::Send(std::string command) {
    vars_.IdxCommand = std::move(command);
    CallIndexKit();
}

void IndexAccess::IndexKeyCommand(const std::string& letter, int fileNo, const std::string& key) {
    const std::string c = Upper(letter);
    net_.UpdateFileSize(fileNo);  // the result is of no consequence
    const std::string f = Number(fileNo);
    if (c == "I" || c == "B") {
        Send(c + "\\" + f + "\\" + key);
    } else if (c == "D") {
        // The record number comes from the command before this one. It is put into the text here
        // because CallIndexKit clears it before the kit runs.
        Send("D\\" + Number(vars_.IdxRecord) + "\\Y\\" + f + "\\" + key);
    } else {
        // The key number stays in vars_ between commands, so the default applies just until one
        // has been set.
        if (vars_.IdxKeyNo.empty()) vars_.IdxKeyNo = "1";
        Send(c + "\\" + vars_.IdxKeyNo + "\\" + f + "\\" + key);
    }
}

void IndexAccess::IndexFileCommand(const std::string& letter, int fileNo) {
    Send(Upper(letter) + "\\" + Number(fileNo));
}

void IndexAccess::IndexStepCommand(const std::string& letter, int fileNo, const std::string& key) {
    // A record number of 0 means that the last command left none, so the step is sent with record
    // 1. With key number 1, record 12 and file 3, letter A and key SMITH give "A\1\12\3\SMITH".
    if (vars_.IdxRecord == 0) vars_.IdxRecord = 1;
    if (vars_.IdxKeyNo.empty()) vars_.IdxKeyNo = "1";
    Send(Upper(letter) + "\\" + vars_.IdxKeyNo + "\\" + Number(vars_.IdxRecord) + "\\" +
         Number(fileNo) + "\\" + key);
}

void IndexAccess::IndexPathCommand(const std::string& letter, const std::string& keyNo,
                                   const std::string& rest) {
    // The key number is kept for later key and step commands, which put it into their own text.
    vars_.IdxKeyNo = keyNo;
    Send(Upper(letter) + "\\" + keyNo + "\\" + rest);
}

// Copies the found key out of the kit's buffer into IdxKey. start counts from 1 at the key offset:
// offset 20, start 1 and length 10 read bytes 20 to 29. Zero bytes are left out, so the result can
// be shorter than length.
void IndexAccess::GetFoundKey(int& start, int length) {
    const std::array<std::uint8_t, 1024>& buffer = kit_.KeyBuffer();
    vars_.IdxKey.clear();
    const long first = static_cast<long>(vars_.IdxKeyOffset) + start - 1;
    for (long p = first; p < first + length; ++p) {
        // Bytes outside the kit's buffer are not part of any key.
        if (p < 0 || p >= static_cast<long>(buffer.size())) continue;
        if (buffer[p] != 0) vars_.IdxKey.push_back(static_cast<char>(buffer[p]));
    }
    // The caller's variable comes back one lower, so it must be set again before another call, or
    // that call begins one byte earlier.
    --start;
}

void IndexAccess::OpenIndexedFile(int fileNo, const FilePaths& paths, DataAccess access) {
    Send("Y\\2");
    Send("O\\" + paths.IndexPath + "\\" + Number(fileNo));
    if (vars_.IdxStatus != 0) {
        // The kit has shown its code. An index that did not open answers
        // every later command with "UnOpened File": the run ends here, before
        // the data file is opened, as for a missing data file.
        EndOnFileError(paths.IndexPath);
    }
    const auto mode =
        access == DataAccess::Read ? platform::FileMode::RandomRead : platform::FileMode::Update;
    platform::Status opened = files_.Open(fileNo, paths.DataPath, mode, paths.RecordLength);
    if (!opened) {
        // A missing or unreadable data file ends the run: walking it would
        // report empty records as if they were the business's data.
        EndOnFileError(paths.DataPath);
    }
    // Another station may have been handed a record number by the index just
    // now and be about to write it: a file short for a moment is waited for.
    const long named = kit_.HighestRecord(fileNo);
    const long held = files_.RecordCountReaching(fileNo, named);
    if (held < named) {
        // The index names records the data file does not hold (it was cut
        // short): a run over it would pass them by as if they were not there.
        EndOnFileError(paths.DataPath + " holds " + Number(held) + " records, " + paths.IndexPath +
                       " names " + Number(named));
    }
}

void IndexAccess::EndOnFileError(const std::string& fileName) {
    screen::EndOnFileError(screen_, fileName);
}

// Success of the command alone is not taken as a match: the key found is read back to the length
// of the prefix and compared. For "555" a found key "5551234" gives "555" and matches, while
// "5561234" gives "556" and does not. On a match IdxRecord holds the record of the entry. An empty
// prefix matches whenever the command succeeds.
bool FindKeyPrefix(IndexAccess& index, int fileNo, const std::string& prefix) {
    index.IndexKeyCommand("G", fileNo, prefix);
    if (index.Vars().IdxStatus != 0) return false;
    int start = 1;
    index.GetFoundKey(start, static_cast<int>(prefix.size()));
    return index.Vars().IdxKey == prefix;
}

}  // namespace kw::data
