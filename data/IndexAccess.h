#pragma once
// Keyed index access (UT$IDX): builds the command strings of the B-tree index
// kit, calls it, keeps its results in the shared index variables, reports
// its result codes on the key-help bar, enforces the record-number limit and
// opens a data file together with its index.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "data/FileTable.h"
#include "data/Network.h"
#include "platform/FileSet.h"
#include "screen/Screen.h"

namespace kw::data {

// The shared index variables of one program.
struct IndexVariables {
    std::string IdxCommand;     // the command string of the last kit call
    int IdxStatus = 0;          // result code of the last kit call; 0 = success
    int IdxRecord = 0;          // record number of the last call (0-32766); the current record
    std::string IdxKeyNo;       // key number as text; "1" when empty
    unsigned IdxKeyOffset = 0;  // offset of the found key in the kit's key buffer
    std::string IdxKey;         // the key text copied out by GetFoundKey
};

// The two entry points of the index kit, as this module calls them.
class IndexKitPort {
  public:
    virtual ~IndexKitPort() = default;
    // Command entry: command text, result code, record number (16-bit), key offset.
    virtual void Command(std::string& command, int& result, int& recordNo, int& keyOffset) = 0;
    // Buffer entry: the kit's key buffer.
    virtual const std::array<std::uint8_t, 1024>& KeyBuffer() const = 0;
    // The key length of the index open under a file number (0 when none is).
    virtual int KeyLength(int fileNo) const = 0;
    // The file the last command refused because a symbolic link stood in its
    // place ("" when none did).
    virtual std::string RefusedLink() const { return {}; }
    // The highest record number the index open under a file number has
    // handed out (0 when the kit does not tell).
    virtual long HighestRecord(int) const { return 0; }
    // How many times a command found its index replaced and opened the new
    // files (0 when the kit does not tell).
    virtual long Reopens() const { return 0; }
};

// Adapts any kit with these two entry points (the real IndexKit, a test kit).
template <typename Kit>
class IndexKitAdapter final : public IndexKitPort {
  public:
    explicit IndexKitAdapter(Kit& kit) : kit_(kit) {}
    void Command(std::string& command, int& result, int& recordNo, int& keyOffset) override {
        kit_.Command(command, result, recordNo, keyOffset);
    }
    const std::array<std::uint8_t, 1024>& KeyBuffer() const override { return kit_.KeyBuffer(); }
    int KeyLength(int fileNo) const override { return kit_.KeyLength(fileNo); }
    long HighestRecord(int fileNo) const override {
        if constexpr (requires { kit_.HighestRecord(fileNo); })
            return static_cast<long>(kit_.HighestRecord(fileNo));
        return 0;
    }
    long Reopens() const override {
        if constexpr (requires { kit_.Reopens(); }) return kit_.Reopens();
        return 0;
    }
    std::string RefusedLink() const override {
        if constexpr (requires { kit_.RefusedLink(); }) return kit_.RefusedLink();
        return {};
    }

  private:
    Kit& kit_;
};

// How a program opens a data file: a program that only reads it opens it
// read-only, so that a read-only file serves it and nothing is ever created.
enum class DataAccess { Read, Update };

// The highest record number the programs accept from the kit.
constexpr int kIdxRecordLimit = 32766;

// The text of a kit result code ("" for codes without text). A damaged index
// (17) is named when its name is known, with what to do about it.
std::string IndexResultText(int code, const std::string& indexName = "");

class IndexAccess {
  public:
    IndexAccess(IndexVariables& vars, IndexKitPort& kit, screen::Screen& screen, Network& net,
                platform::FileSet& files)
        : vars_(vars), kit_(kit), screen_(screen), net_(net), files_(files) {}

    IndexVariables& Vars() { return vars_; }

    // Sends IdxCommand; sets IdxStatus, IdxRecord and IdxKeyOffset (and, when
    // it found an entry, makes the data file fresh: see RefreshDataFile). A record
    // number above 32766 ends the program: an insert refused at the limit
    // (the index left as it was) with the overflow message (status 1), an
    // entry of another command that holds one as a damaged index (status 2).
    void CallIndexKit();
    // Shows the message of a non-zero IdxStatus and waits for Esc; 23 and 24
    // end the program after the key.
    void ReportIndexError();

    // "I", "B": c\f\k; "D": D\IdxRecord\Y\f\k; others: c\IdxKeyNo\f\k.
    // Asks the shell to update the size of data file f first.
    void IndexKeyCommand(const std::string& letter, int fileNo, const std::string& key);
    // c\f
    void IndexFileCommand(const std::string& letter, int fileNo);
    // c\IdxKeyNo\IdxRecord\f\k, an IdxRecord of 0 sent as 1.
    void IndexStepCommand(const std::string& letter, int fileNo, const std::string& key);
    // Sets IdxKeyNo to n, then c\n\r.
    void IndexPathCommand(const std::string& letter, const std::string& keyNo,
                          const std::string& rest);
    // Copies n bytes of the found key from position start (1-based) into
    // IdxKey, skipping zero bytes; start is decreased by one.
    void GetFoundKey(int& start, int length);

    // "Y\2", "O\" + IndexPath + "\" + f, then the data file as record file f,
    // read-only or for update; neither is ever created. An index the kit
    // cannot open (a node or header file missing, unreadable or not an
    // index), or a data file that cannot be opened, is a file error naming
    // that file, which ends the run (status 2).
    void OpenIndexedFile(int fileNo, const FilePaths& paths, DataAccess access);

    // The index open under a file number, as the "O" or "C" command named it
    // ("" when none is).
    std::string IndexName(int fileNo) const;
    // The key length of the index open under a file number (0 when none is).
    int KeyLength(int fileNo) const { return kit_.KeyLength(fileNo); }
    const std::array<std::uint8_t, 1024>& KeyBuffer() const { return kit_.KeyBuffer(); }
    // Shows a non-zero IdxStatus as ReportIndexError does, for a condition
    // found by the caller (a walk step that did not move forward).
    void ReportStatus(int status);

  private:
    void Send(std::string command);
    // Keeps the index name of the file number an "O", "C" or "K" command is about.
    void NoteIndexName(int result);
    // The index a command is about, by its file number ("" when unknown).
    std::string IndexNameOf(const std::string& command) const;
    // After a step that found an entry: the record it leads to, read from
    // the data file under the same file number, is at least as new as the
    // entry (on a network drive the data file's cached pages are dropped).
    void RefreshDataFile(const std::string& command, int result);
    // The key-bar text of a non-zero status for the last command.
    std::string StatusMessage(int status) const;
    [[noreturn]] void EndOnRecordLimit();
    // Shows the file error of a file the run cannot do without, waits for
    // Esc and ends the run with status 2.
    [[noreturn]] void EndOnFileError(const std::string& fileName);

    IndexVariables& vars_;
    IndexKitPort& kit_;
    screen::Screen& screen_;
    Network& net_;
    platform::FileSet& files_;
    std::array<std::string, 21> indexNames_;  // by file number 1-20
    long reopensSeen_ = 0;                    // the kit's count of replaced indexes opened
};

// The prefix search: true when a key of the current key number (IdxKeyNo)
// begins with prefix; IdxRecord is then its record.
bool FindKeyPrefix(IndexAccess& index, int fileNo, const std::string& prefix);

}  // namespace kw::data
