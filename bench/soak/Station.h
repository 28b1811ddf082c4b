#pragma once
// One workstation of kwsoak on one indexed file of an installation: the
// index kit in mode 2 with the file's index open as index file 1 and its data
// file open for update as file 2, and the file's write lock (a lock on its
// record 0) that every writer takes.
#include <memory>
#include <string>

#include "data/FileTable.h"
#include "indexkit/IndexKit.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "platform/Settings.h"
#include "tools/installation/Installation.h"

namespace kw::soak {

class Station {
  public:
    static constexpr int kIndexFileNo = 1;
    static constexpr int kDataFileNo = 2;

    // The station on file-table entry `entry` of the installation in dir;
    // null when the installation, the data file or the index cannot be
    // opened (the reason on the standard error).
    static std::unique_ptr<Station> Open(const std::string& dir, int entry);

    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // One command of the kit; its result, the record it handed back in *record.
    int Call(const std::string& command, int* record = nullptr);

    // The file's write lock, waited for as long as it takes, and its release.
    void LockFile();
    void UnlockFile();

    // What one step of a writer below came to: the kit's last result, the
    // record it handed out, and whether the step was done whole.
    struct Outcome {
        int result = 0;
        int record = 0;
        bool done = false;
    };
    // Each step runs under the file's write lock; keys are the index's keys
    // as the kit's insert takes them (separated by backslashes).
    // The keys inserted, then the record handed out written and synced: for
    // records that no reader may read yet.
    Outcome InsertThenWrite(const std::string& keys, const std::string& bytes);
    // The record written and synced first, then the keys inserted: done when
    // the insert handed out that record.
    Outcome WriteThenInsert(int record, const std::string& keys, const std::string& bytes);
    // The record's old keys deleted, which puts it on top of the free-record
    // stack, then WriteThenInsert into it: the insert hands it out again.
    Outcome Renew(int record, const std::string& oldKeys, const std::string& keys,
                  const std::string& bytes);

    const data::FilePaths& Paths() const { return paths_; }
    platform::FileSet& Files() { return files_; }

  private:
    // The record's bytes, padded with blanks to the record length, written and
    // synced: on the file server before anything that follows. False when
    // they are longer than a record or cannot be written.
    bool Put(int record, const std::string& bytes);
    Outcome WriteThenInsertLocked(int record, const std::string& keys, const std::string& bytes);
    Station(installation::Installation inst, const platform::Settings& settings, int entry);

    installation::Installation inst_;
    data::FilePaths paths_;
    std::string dataPath_;  // the data file's path on this machine
    platform::RecordLocks locks_;
    indexkit::IndexKit kit_;
    platform::FileSet files_;
};

}  // namespace kw::soak
