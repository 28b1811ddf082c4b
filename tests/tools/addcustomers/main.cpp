// A writer for the tests of an index replaced under it: adds customers to an
// installation's customer file as a maintenance program does, each through
// the index kit in network mode (its keys inserted, the record number the
// kit hands out) and then its record written under the customer file's
// write lock (record 0).
//
//   addcustomers FOLDER COUNT PREFIX
//
// The customers' codes are PREFIX followed by their number from 1, padded
// to ten characters with digits. Prints each code as it is added. Exit
// status 0, or 1 with a message at the first command that failed.
#include <iostream>
#include <string>

#include "data/CustomerRecord.h"
#include "indexkit/IndexKit.h"
#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "tools/installation/RecordKeys.h"

namespace {

constexpr int kFileNo = 1;

int Fail(const std::string& message) {
    std::cerr << "addcustomers: " << message << std::endl;
    return 1;
}

int Send(kw::indexkit::IndexKit& kit, std::string command, int* record = nullptr) {
    int result = 0, rec = 0, offset = 0;
    kit.Command(command, result, rec, offset);
    if (record) *record = rec;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: addcustomers FOLDER COUNT PREFIX");
    const std::string folder = argv[1], prefix = argv[3];
    const long count = std::stol(argv[2]);
    kw::platform::DosFileSystem fs({}, folder);
    kw::platform::RecordLocks locks;
    kw::indexkit::IndexKit kit(fs, locks);
    kw::platform::FileSet files(fs);
    if (auto s = files.Open(kFileNo, "C:KWC1.DAT", kw::platform::FileMode::Update,
                            kw::data::kCustomerRecordLength);
        !s)
        return Fail(s.message());
    const std::string dataPath = files.Path(kFileNo);
    if (int r = Send(kit, "Y\\2")) return Fail("mode: code " + std::to_string(r));
    if (int r = Send(kit, "O\\C:KWC1.IDX\\1")) return Fail("open: code " + std::to_string(r));
    for (long n = 1; n <= count; ++n) {
        std::string number = std::to_string(n);
        const std::string code =
            prefix + std::string(10 - prefix.size() - number.size(), '0') + number;
        kw::data::CustomerRecord customer;
        kw::data::ClearCustomer(customer, "12/22/26", "1");
        customer.Code = code;
        customer.LastName = "RACE";
        customer.FirstName = number;
        customer.CustomerType = "C";
        std::string bytes;
        kw::data::PackCustomer(customer, bytes);
        const kw::installation::FormedKeys keys = kw::installation::CustomerKeysOf(bytes);
        if (!keys.ok()) return Fail(code + ": " + keys.problem);
        int record = 0;
        if (int r = Send(kit, "I\\1\\" + keys.keys[0] + "\\" + keys.keys[1], &record))
            return Fail(code + ": insert: code " + std::to_string(r));
        if (auto s = locks.LogRecord(dataPath, 0); !s) return Fail(s.message());
        if (auto s = locks.LockRecordSet(); !s) return Fail(s.message());
        const kw::platform::Status written = files.WriteRecord(kFileNo, record, bytes);
        (void)locks.ClearRecord(dataPath, 0);
        if (!written) return Fail(code + ": " + written.message());
        std::cout << code << "\n";
    }
    Send(kit, "K\\1");
    return 0;
}
