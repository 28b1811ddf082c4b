#include "data/IndexAccess.h"

#include <algorithm>
#include <cctype>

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

[[noreturn]] void EndProgram(const std::string& message) {
    throw platform::ProgramEnd{platform::kExitFatal, message, {}};
}

}  // namespace

std::string IndexResultText(int code) {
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
        default:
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
    vars_.IdxStatus = result;
    ReportIndexError();
    // The kit's record number is 16 bits, read as unsigned (-1 is 65535).
    unsigned record = static_cast<std::uint16_t>(recordNo);
    if (record > kIdxRecordLimit) {
        const std::string message = " * Index Overflow - Record 32766 Exceeded * ";
        screen::ShowKeyBar(screen_, message);
        screen::WaitEsc(screen_);
        EndProgram(message);
    }
    vars_.IdxRecord = static_cast<int>(record);
    vars_.IdxKeyOffset = static_cast<std::uint16_t>(keyOffset);
}

void IndexAccess::ReportIndexError() {
    const int status = vars_.IdxStatus;
    if (status < 1 || (status >= 12 && status <= 16)) return;
    const std::string letter = vars_.IdxCommand.substr(0, 1);
    const std::string code = " " + Number(status);
    if (status > 27) {
        screen::ShowKeyBar(screen_, " * Command:" + letter + "    " + code + ":Index Code Bad* ");
        screen::WaitEsc(screen_);
        return;
    }
    const std::string message =
        " * Command:" + letter + "    " + code + ":Index " + IndexResultText(status) + " * ";
    screen::ShowKeyBar(screen_, message);
    screen::WaitEsc(screen_);
    if (status == 23 || status == 24) EndProgram(message);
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
        Send("D\\" + Number(vars_.IdxRecord) + "\\Y\\" + f + "\\" + key);
    } else {
        if (vars_.IdxKeyNo.empty()) vars_.IdxKeyNo = "1";
        Send(c + "\\" + vars_.IdxKeyNo + "\\" + f + "\\" + key);
    }
}

void IndexAccess::IndexFileCommand(const std::string& letter, int fileNo) {
    Send(Upper(letter) + "\\" + Number(fileNo));
}

void IndexAccess::IndexStepCommand(const std::string& letter, int fileNo, const std::string& key) {
    if (vars_.IdxRecord == 0) vars_.IdxRecord = 1;
    if (vars_.IdxKeyNo.empty()) vars_.IdxKeyNo = "1";
    Send(Upper(letter) + "\\" + vars_.IdxKeyNo + "\\" + Number(vars_.IdxRecord) + "\\" +
         Number(fileNo) + "\\" + key);
}

void IndexAccess::IndexPathCommand(const std::string& letter, const std::string& keyNo,
                                   const std::string& rest) {
    vars_.IdxKeyNo = keyNo;
    Send(Upper(letter) + "\\" + keyNo + "\\" + rest);
}

void IndexAccess::GetFoundKey(int& start, int length) {
    const std::array<std::uint8_t, 1024>& buffer = kit_.KeyBuffer();
    vars_.IdxKey.clear();
    const long first = static_cast<long>(vars_.IdxKeyOffset) + start - 1;
    for (long p = first; p < first + length; ++p) {
        // Bytes outside the kit's buffer are not part of any key.
        if (p < 0 || p >= static_cast<long>(buffer.size())) continue;
        if (buffer[p] != 0) vars_.IdxKey.push_back(static_cast<char>(buffer[p]));
    }
    --start;
}

void IndexAccess::OpenIndexedFile(int fileNo, const FilePaths& paths, DataAccess access) {
    Send("Y\\2");
    Send("O\\" + paths.IndexPath + "\\" + Number(fileNo));
    const auto mode =
        access == DataAccess::Read ? platform::FileMode::RandomRead : platform::FileMode::Update;
    platform::Status opened = files_.Open(fileNo, paths.DataPath, mode, paths.RecordLength);
    if (!opened) {
        // A missing or unreadable data file ends the run: walking it would
        // report empty records as if they were the business's data.
        screen::ShowFileError(screen_, paths.DataPath);
        throw platform::ProgramEnd{platform::kExitFileError, "File Error: " + paths.DataPath, {}};
    }
}

bool FindKeyPrefix(IndexAccess& index, int fileNo, const std::string& prefix) {
    index.IndexKeyCommand("G", fileNo, prefix);
    if (index.Vars().IdxStatus != 0) return false;
    int start = 1;
    index.GetFoundKey(start, static_cast<int>(prefix.size()));
    return index.Vars().IdxKey == prefix;
}

void WalkIndex(IndexAccess& index, int fileNo, const std::string& keyNo, int keyLength,
               const std::function<void(int record, const std::string& key)>& work) {
    IndexVariables& vars = index.Vars();
    index.IndexPathCommand("F", keyNo, std::to_string(fileNo));
    while (vars.IdxStatus == 0) {
        const int record = vars.IdxRecord;
        int start = 1;
        index.GetFoundKey(start, keyLength);
        const std::string key = vars.IdxKey;
        work(record, key);
        vars.IdxKeyNo = keyNo;
        vars.IdxRecord = record;
        index.IndexStepCommand("A", fileNo, key);
    }
}

}  // namespace kw::data
