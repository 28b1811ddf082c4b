#include "tools/installation/IndexWalk.h"

#include "indexkit/IndexKitFormat.h"
#include "indexkit/IndexKitResult.h"
#include "platform/BlockFile.h"

namespace kw::installation {

namespace R = indexkit::IdxResult;

int IndexWalk::Send(std::string command, int& record, int& keyOffset) {
    int result = 0;
    record = 0;
    keyOffset = 0;
    kit_.Command(command, result, record, keyOffset);
    return result;
}

int IndexWalk::Open(const std::string& indexDosName) {
    Close();
    int record = 0, offset = 0;
    if (int r = Send("Y\\2", record, offset)) return r;
    int r = Send("O\\" + indexDosName + "\\" + std::to_string(fileNo_), record, offset);
    if (r != R::kOk) return r;
    open_ = true;
    auto map = platform::BlockFile::Open(fs_.Resolve(indexkit::MapNameFor(indexDosName)),
                                         platform::BlockFile::Mode::ReadOnly);
    if (!map) return R::kFileMissing;
    std::uint8_t header[indexkit::kHeaderSize] = {};
    auto got = map->ReadAt(0, header, sizeof header);
    if (!got || *got < sizeof header) return R::kReadError;
    keyLength_ = indexkit::IndexHeader::Parse(header).Geometry().keyLength;
    if (keyLength_ < 1 || keyLength_ > indexkit::kMaxKeyLength) return R::kDamaged;
    return R::kOk;
}

void IndexWalk::Close() {
    if (!open_) return;
    int record = 0, offset = 0;
    Send("K\\" + std::to_string(fileNo_), record, offset);
    open_ = false;
}

std::string IndexWalk::FoundKey(int keyOffset, int keyLength) const {
    const auto& buffer = kit_.KeyBuffer();
    std::string key;
    for (int i = 0; i < keyLength; ++i) {
        const std::size_t at = static_cast<std::size_t>(keyOffset + i);
        if (at >= buffer.size()) break;
        if (buffer[at] != 0) key += static_cast<char>(buffer[at]);
    }
    return key;
}

int IndexWalk::Walk(int keyNo,
                    const std::function<bool(const std::string& key, int record)>& visit) {
    const std::string k = std::to_string(keyNo);
    const std::string f = std::to_string(fileNo_);
    int record = 0, offset = 0;
    int r = Send("F\\" + k + "\\" + f, record, offset);
    while (r == R::kOk) {
        const std::string key = FoundKey(offset, keyLength_);
        if (!visit(key, record)) return R::kOk;
        r = Send("A\\" + k + "\\" + std::to_string(record) + "\\" + f + "\\" + key, record, offset);
    }
    // The end of the key number, or an index that holds no records.
    if (r == R::kEndOfKey || r == R::kEmptyIndex || r == R::kNotFoundEnd) return R::kOk;
    return r;
}

}  // namespace kw::installation
