#include "data/CustomerFile.h"

#include "screen/FileErrors.h"

namespace kw::data {

void CustomerFile::OpenCustomerFile(DataAccess access) {
    PrepareFileNames(table_, kCustomerFileEntry, paths_);
    index_.OpenIndexedFile(state_.CustomerFileNo, paths_, access);
    state_.RecordLength = paths_.RecordLength;
    state_.RecordBuffer.assign(static_cast<std::size_t>(paths_.RecordLength), ' ');
}

void CustomerFile::ReadCustomer(int recordNo) {
    platform::Result<std::string> record = files_.ReadRecord(state_.CustomerFileNo, recordNo);
    if (!record) {
        screen::ShowFileError(screen_, files_.DosName(state_.CustomerFileNo));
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
    platform::Status written =
        WriteLockedRecord(net_, files_, state_.CustomerFileNo, 0, recordNo, bytes);
    if (!written) screen::EndOnWriteError(screen_, files_.DosName(state_.CustomerFileNo));
}

}  // namespace kw::data
