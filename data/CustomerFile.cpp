/*
 * Opens the customer file and moves records between it, the raw buffer and the unpacked working
 * copy, all held in the shared state. The file must be opened first, since that sets the record
 * length and sizes the buffer. A plain write packs the working copy and locks the file's one name;
 * a locked update also takes the record's own lock and reads again before it changes anything.
 */
#include "data/CustomerFile.h"

#include "screen/FileErrors.h"

namespace kw::data {

void CustomerFile::OpenCustomerFile(DataAccess access) {
    PrepareFileNames(table_, kCustomerFileEntry, paths_);
    index_.OpenIndexedFile(state_.CustomerFileNo, paths_, access);
    // The length is copied because paths_ belongs to the caller and may be filled again for
    // another file.
    state_.RecordLength = paths_.RecordLength;
    state_.RecordBuffer.assign(static_cast<std::size_t>(paths_.RecordLength), ' ');
}

void CustomerFile::ReadCustomer(int recordNo) {
    platform::Result<std::string> record = files_.ReadRecord(state_.CustomerFileNo, recordNo);
    if (!record) {
        screen::ShowFileError(screen_, files_.DosName(state_.CustomerFileNo));
        // Buffer and working copy are both reset, so neither shows the customer read before.
        state_.RecordBuffer.assign(static_cast<std::size_t>(state_.RecordLength), ' ');
        state_.Customer = CustomerRecord{};
        return;
    }
    state_.RecordBuffer = std::move(*record);
    UnpackCustomer(state_.RecordBuffer, state_.Customer);
}

void CustomerFile::WriteCustomer(int recordNo) {
    PackCustomer(state_.Customer, state_.RecordBuffer);
    // The whole file has one lock name: record 0.
    std::string bytes =
        state_.RecordBuffer.substr(0, static_cast<std::size_t>(state_.RecordLength));
    // The 0 is the lock name and recordNo is the record written; the two must not be swapped.
    platform::Status written =
        WriteLockedRecord(net_, files_, state_.CustomerFileNo, 0, recordNo, bytes);
    if (!written) screen::EndOnWriteError(screen_, files_.DosName(state_.CustomerFileNo));
}

CustomerFile::Update CustomerFile::UpdateCustomer(
    int recordNo, const std::function<bool(CustomerRecord& fresh, std::string& bytes)>& change) {
    const int f = state_.CustomerFileNo;
    // The file's write lock (record 0, which every writer takes) and the
    // record's own lock (held by a workstation that is changing it), both at
    // once or neither.
    auto clear = [&] {
        net_.ClearRecord(f, recordNo);
        net_.ClearRecord(f, 0);
    };
    // Both names are logged before the one lock call, which is what makes them a single set.
    net_.LogRecord(f, 0);
    net_.LogRecord(f, recordNo);
    if (net_.LockRecordSet(1) != 0) {
        // The log entries are removed even though the lock was not obtained.
        clear();
        return Update::Locked;
    }
    Update outcome = Update::Unchanged;
    // Read only once the locks are held, so change decides on current data. A failed read returns
    // Unchanged and leaves the buffer and working copy as they were.
    platform::Result<std::string> record = files_.ReadRecord(f, recordNo);
    if (!record) {
        // Released before the message, so other workstations do not wait while the user reads it.
        clear();
        screen::ShowFileError(screen_, files_.DosName(f));
        return outcome;
    }
    state_.RecordBuffer = std::move(*record);
    UnpackCustomer(state_.RecordBuffer, state_.Customer);
    // The buffer is written as change leaves it and the working copy is not packed again, so a
    // change made only to the unpacked record never reaches the file.
    if (change(state_.Customer, state_.RecordBuffer)) {
        const platform::Status written = files_.WriteRecord(f, recordNo, state_.RecordBuffer);
        if (!written) {
            // Must come before the next call, which ends the run.
            clear();
            screen::EndOnWriteError(screen_, files_.DosName(f));
        }
        outcome = Update::Written;
    }
    clear();
    return outcome;
}

}  // namespace kw::data
