// A second workstation for the sharing tests: it changes the first address
// line of one customer as a maintenance program does, holding the customer's
// record lock while the record is being changed (for a given time, so that a
// test can make another program wait for it shorter than that program's lock
// wait; or until a file appears, so that the wait is surely longer), and
// writing it under the customer file's write lock (record 0) as every
// customer writer does.
//
//   holdcustomer DATAFILE RECORD ADDRESS HOLD_MS
//   holdcustomer DATAFILE RECORD ADDRESS --until FILE    (at most a minute)
//
// Prints "holding" once it has the lock, then "written" when the record is
// back on disk and the lock cleared. Exit status 0, or 1 with a message.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "platform/RecordLocks.h"

namespace {

constexpr long kRecordLength = 248;
constexpr long kAddressAt = 56;  // the first address line: bytes 57-81
constexpr std::size_t kAddressWidth = 25;

int Fail(const std::string& message) {
    std::cerr << "holdcustomer: " << message << "\n";
    return 1;
}

// Waits for the file to appear; false after a minute without it.
bool WaitForFile(const std::string& file) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool untilFile = argc == 6 && std::string(argv[4]) == "--until";
    if (argc != 5 && !untilFile)
        return Fail("usage: holdcustomer DATAFILE RECORD ADDRESS (HOLD_MS | --until FILE)");
    const std::string path = argv[1];
    const long record = std::stol(argv[2]);
    std::string address = argv[3];
    address.resize(kAddressWidth, ' ');

    kw::platform::RecordLocks locks(std::chrono::milliseconds(10000));
    if (auto s = locks.LogRecord(path, record); !s) return Fail(s.message());
    if (auto s = locks.LockRecordSet(); !s) return Fail(s.message());
    std::cout << "holding" << std::endl;

    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) return Fail("cannot open " + path);
    std::string bytes(kRecordLength, ' ');
    file.seekg((record - 1) * kRecordLength);
    if (!file.read(bytes.data(), kRecordLength))
        return Fail("cannot read record " + std::string(argv[2]));
    bytes.replace(kAddressAt, kAddressWidth, address);
    if (!untilFile)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(argv[4])));
    else if (!WaitForFile(argv[5]))
        return Fail(std::string(argv[5]) + " did not appear within a minute");
    if (auto s = locks.LogRecord(path, 0); !s) return Fail(s.message());
    if (auto s = locks.LockRecordSet(); !s) return Fail(s.message());
    file.seekp((record - 1) * kRecordLength);
    if (!file.write(bytes.data(), kRecordLength) || !file.flush())
        return Fail("cannot write record " + std::string(argv[2]));
    file.close();
    locks.ClearRecord(path, 0);
    locks.ClearRecord(path, record);
    std::cout << "written" << std::endl;
    return 0;
}
