/*
 * Sends backslash-separated text commands to an index kit and writes fixed-length records to the
 * data file they index. Open must succeed first, since it opens the data file and then the index
 * that the other methods use. The three public writing steps take the file lock themselves and
 * differ in whether keys or record go first. Call and Put take no lock of their own.
 */
#include "Station.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace kw::soak {

// Members are built in the order the class declares them, so paths_ and dataPath_ can use inst_,
// and locks_ exists before kit_ receives it. The body reads inst_ because inst has been moved
// from.
Station::Station(installation::Installation inst, const platform::Settings& settings, int entry)
    : inst_(std::move(inst)),
      paths_(inst_.Paths(entry)),
      dataPath_(inst_.Resolve(paths_.DataPath)),
      kit_(inst_.Fs(), locks_, indexkit::IndexKitOptions{settings.syncIndexes}),
      files_(inst_.Fs()) {}

std::unique_ptr<Station> Station::Open(const std::string& dir, int entry) {
    const platform::Settings settings = platform::Settings::FromEnvironment();
    auto inst = installation::Installation::Open(settings, dir);
    if (!inst) {
        std::cerr << "kwsoak: " << inst.message() << "\n";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Station> station(new Station(std::move(*inst), settings, entry));
    const data::FilePaths& paths = station->paths_;
    if (auto opened = station->files_.Open(kDataFileNo, paths.DataPath, platform::FileMode::Update,
                                           paths.RecordLength);
        !opened) {
        std::cerr << "kwsoak: " << opened.message() << "\n";
        return nullptr;
    }
    // The mode command goes first, and the || skips opening the index if it fails.
    if (station->Call("Y\\2") != 0 ||
        station->Call("O\\" + paths.IndexPath + "\\" + std::to_string(kIndexFileNo)) != 0) {
        std::cerr << "kwsoak: cannot open " << paths.IndexPath << "\n";
        return nullptr;
    }
    return station;
}

int Station::Call(const std::string& command, int* record) {
    std::string text = command;
    int result = 0, rec = 0, offset = 0;
    kit_.Command(text, result, rec, offset);
    if (record) *record = rec;
    return result;
}

void Station::LockFile() {
    // Record 0 is logged once, then the logged set is retried every 5 ms with no time limit.
    locks_.LogRecord(dataPath_, 0);
    while (!locks_.LockRecordSet()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void Station::UnlockFile() { locks_.ClearRecord(dataPath_, 0); }

Station::Outcome Station::InsertThenWrite(const std::string& keys, const std::string& bytes) {
    Outcome out;
    LockFile();
    out.result = Call("I\\1\\" + keys, &out.record);
    // A failed Put leaves result at 0 with done false, so callers must test done.
    out.done = out.result == 0 && Put(out.record, bytes);
    UnlockFile();
    return out;
}

Station::Outcome Station::WriteThenInsert(int record, const std::string& keys,
                                          const std::string& bytes) {
    LockFile();
    Outcome out = WriteThenInsertLocked(record, keys, bytes);
    UnlockFile();
    return out;
}

// One lock spans delete, write and insert, so another writer that takes it cannot claim the freed
// record in between. For record 7, the insert must return 7; if it returns 9, done stays false and
// record is 9. A failed delete writes nothing.
Station::Outcome Station::Renew(int record, const std::string& oldKeys, const std::string& keys,
                                const std::string& bytes) {
    LockFile();
    Outcome out;
    out.result = Call("D\\" + std::to_string(record) + "\\Y\\1\\" + oldKeys);
    if (out.result == 0) out = WriteThenInsertLocked(record, keys, bytes);
    UnlockFile();
    return out;
}

Station::Outcome Station::WriteThenInsertLocked(int record, const std::string& keys,
                                                const std::string& bytes) {
    Outcome out;
    // No key is inserted for a record that could not be written.
    if (!Put(record, bytes)) return out;
    out.result = Call("I\\1\\" + keys, &out.record);
    out.done = out.result == 0 && out.record == record;
    return out;
}

bool Station::Put(int record, const std::string& bytes) {
    // Checked before the resize, which would otherwise cut longer bytes silently.
    if (bytes.size() > static_cast<std::size_t>(paths_.RecordLength)) return false;
    std::string padded = bytes;
    padded.resize(static_cast<std::size_t>(paths_.RecordLength), ' ');
    return files_.WriteRecord(kDataFileNo, record, padded).ok() && files_.Sync(kDataFileNo).ok();
}

}  // namespace kw::soak
