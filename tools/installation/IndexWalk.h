#pragma once
// Reading an index through the index kit the way the programs do: network
// mode 2 (each command takes the index lock and reads fresh data), then the
// programs' walk in key order (data/KeyOrderWalk.h), with nothing on a screen.
#include <functional>
#include <string>

#include "data/IndexAccess.h"
#include "platform/DosFileSystem.h"

namespace kw::installation {

class IndexWalk {
  public:
    // The index is opened under fileNo of the kit, which stays the caller's.
    IndexWalk(data::IndexKitPort& kit, const platform::DosFileSystem& fs, int fileNo)
        : kit_(kit), fs_(fs), fileNo_(fileNo) {}
    ~IndexWalk() { Close(); }
    IndexWalk(const IndexWalk&) = delete;
    IndexWalk& operator=(const IndexWalk&) = delete;

    // "Y\2", then "O\" + the DOS name of the node file; the kit's result
    // code. The key length is taken from the header file. The index is then
    // checked whole under its lock: a walk over entries out of order would
    // pass some of them by unseen, so an unsound index gives 17 and Damage()
    // its first problem.
    int Open(const std::string& indexDosName);
    const std::string& Damage() const { return damage_; }
    int KeyLength() const { return keyLength_; }
    // The highest record number the index has handed out, from its header.
    long HighestRecord() const { return highestRecord_; }
    void Close();

    // visit(key, record) for every entry of key number keyNo in key order, the
    // key with its zero bytes left out; visit returns false to stop. 0 when
    // the walk ended at the last entry (or an empty index, or was stopped),
    // else the kit's error code, or 17 for a step that did not move forward.
    int Walk(int keyNo, const std::function<bool(const std::string& key, int record)>& visit);

  private:
    class KitIndex;
    int Send(std::string command, int& record, int& keyOffset);
    int CheckWhole(const std::string& nodePath, const std::string& mapPath);

    data::IndexKitPort& kit_;
    const platform::DosFileSystem& fs_;
    int fileNo_;
    int keyLength_ = 0;
    long highestRecord_ = 0;
    bool open_ = false;
    std::string damage_;
};

}  // namespace kw::installation
