/*
 * Writes a data file and its index together, one record at a time. Create must succeed before the
 * first Add: it opens an empty data file and has the index kit make the index. Add then inserts
 * the keys, and the kit's answer decides which record the data goes to. Commands to the kit are
 * strings with parts set off by backslashes, sent through Send, where a result other than 0 means
 * failure.
 */
#include "tools/kwdemo/IndexedFileWriter.h"

namespace kw::demo {
namespace {

using platform::Status;

constexpr int kDataFileNo = 1;
constexpr int kIndexFileNo = 1;

// KWA1.DAT becomes C:KWA1.IDX. The name must contain a dot, since the part up to it is what is
// kept.
std::string IndexNameOf(const std::string& dataName) {
    return "C:" + dataName.substr(0, dataName.find('.') + 1) + "IDX";
}

}  // namespace

IndexedFileWriter::IndexedFileWriter(const std::string& dir, const FileTableEntry& entry,
                                     int keyLength)
    : fs_({}, dir), files_(fs_), kit_(fs_, locks_), entry_(entry), keyLength_(keyLength) {}

IndexedFileWriter::~IndexedFileWriter() {
    Send("K\\" + std::to_string(kIndexFileNo));
    files_.CloseAll();
}

Status IndexedFileWriter::Create() {
    const std::string dataName = "C:" + entry_.name;
    fs_.Remove(dataName);
    if (auto s =
            files_.Open(kDataFileNo, dataName, platform::FileMode::Random, entry_.recordLength);
        !s)
        return s;
    // In network mode: a program or kwidx rebuild working on the installation
    // meanwhile takes turns with the writer under the index lock, and an
    // index a rebuild swaps is followed at the next insert.
    if (int mode = Send("Y\\2"); mode != 0) return Failed("setting network mode", mode);
    // For the A/R items this sends C\C:KWA1.IDX\, then the key length, then \1\A\1.
    int result = Send("C\\" + IndexNameOf(entry_.name) + "\\" + std::to_string(keyLength_) + "\\" +
                      std::to_string(entry_.indexKeys) + "\\A\\" + std::to_string(kIndexFileNo));
    if (result != 0) return Failed("creating the index", result);
    return Status::Ok();
}

Status IndexedFileWriter::Add(const std::vector<std::string>& keys, const std::string& record) {
    std::string insert = "I\\" + std::to_string(kIndexFileNo);
    for (const auto& k : keys) insert += "\\" + k;
    // The insert has to come first, because it sets recordNo_, the record written below. Keys are
    // joined in key-number order and must not contain a backslash, which would split them.
    int result = Send(insert);
    if (result != 0) return Failed("inserting " + keys.front(), result);
    if (recordNo_ < 1 || recordNo_ > 32766)
        return Status::Fail(entry_.name + ": record number " + std::to_string(recordNo_) +
                            " out of range");
    return files_.WriteRecord(kDataFileNo, recordNo_, record);
}

int IndexedFileWriter::Send(std::string command) {
    int result = 0, offset = 0;
    kit_.Command(command, result, recordNo_, offset);
    return result;
}

Status IndexedFileWriter::Failed(const std::string& what, int result) const {
    return Status::Fail(entry_.name + ": index kit result " + std::to_string(result) + " " + what);
}

}  // namespace kw::demo
