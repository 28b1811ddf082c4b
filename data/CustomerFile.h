#pragma once
// The customer file (file-table entry 1) and the operations through which
// every program reaches it: open with its index, read a record into the
// working copy, write the working copy back under the file's one lock name.
#include <functional>
#include <string>

#include "data/CustomerRecord.h"
#include "data/FileTable.h"
#include "data/IndexAccess.h"
#include "data/Network.h"
#include "platform/FileSet.h"
#include "screen/Screen.h"

namespace kw::data {

constexpr int kCustomerFileEntry = 1;

// The customer state of one program: the working copy, the file number the
// customer file is open under and its record buffer.
struct CustomerState {
    CustomerRecord Customer;
    int CustomerFileNo = 1;
    std::string RecordBuffer;  // the record as last read or written, reserved bytes included
    int RecordLength = 0;      // of the open file
};

class CustomerFile {
  public:
    CustomerFile(CustomerState& state, const FileTable& table, FilePaths& paths, IndexAccess& index,
                 platform::FileSet& files, Network& net, screen::Screen& screen)
        : state_(state),
          table_(table),
          paths_(paths),
          index_(index),
          files_(files),
          net_(net),
          screen_(screen) {}

    // PrepareFileNames(1), then the data file and its index under
    // CustomerFileNo, read-only or for update.
    void OpenCustomerFile(DataAccess access);
    // Reads a record into the buffer and the working copy; no lock. A record
    // that cannot be read is reported and reads as an empty record.
    void ReadCustomer(int recordNo);
    // Packs the working copy into the buffer and writes it as that record:
    // log record 0 of the file, lock the set, write, clear record 0. A failed
    // write ends the run.
    void WriteCustomer(int recordNo);

    // How a locked update of one record went.
    enum class Update {
        Written,    // the fresh record was changed and written
        Unchanged,  // the fresh record no longer called for the change; nothing written
        Locked,     // the lock was not had within the wait; nothing written
    };
    // The sound shared-file update of one record: take the file's write lock
    // and the record's own lock together (waiting the bounded time), read the
    // record again, let change look at
    // the fresh working copy and change the fresh record bytes (true: write
    // them), write, clear the lock. The working copy and the record buffer
    // hold the fresh record afterwards. A record that cannot be read is
    // reported and nothing is written; a failed write ends the run.
    Update UpdateCustomer(int recordNo,
                          const std::function<bool(CustomerRecord& fresh, std::string& bytes)>& change);

  private:
    CustomerState& state_;
    const FileTable& table_;
    FilePaths& paths_;
    IndexAccess& index_;
    platform::FileSet& files_;
    Network& net_;
    screen::Screen& screen_;
};

}  // namespace kw::data
