#include "data/IndexWalk.h"

#include <algorithm>

#include "indexkit/IndexKitResult.h"

namespace kw::data {
namespace R = indexkit::IdxResult;
namespace {

// Entries are ordered by key bytes (unsigned), then record number.
bool IsAfter(const IndexPosition& next, const IndexPosition& from) {
    const int order = next.key.compare(from.key);  // char_traits<char> compares unsigned
    return order > 0 || (order == 0 && next.record > from.record);
}

// The found key as the caller compares it with a prefix (zero bytes skipped).
std::string FoundPrefix(IndexAccess& index, std::size_t length) {
    int start = 1;
    index.GetFoundKey(start, static_cast<int>(length));
    return index.Vars().IdxKey;
}

}  // namespace

IndexPosition FoundPosition(IndexAccess& index, int fileNo) {
    IndexPosition at;
    at.record = index.Vars().IdxRecord;
    const auto& buffer = index.KeyBuffer();
    const std::size_t from = index.Vars().IdxKeyOffset;
    const std::size_t length = static_cast<std::size_t>(std::max(index.KeyLength(fileNo), 0));
    for (std::size_t p = from; p < from + length && p < buffer.size(); ++p)
        at.key.push_back(static_cast<char>(buffer[p]));
    while (!at.key.empty() && at.key.back() == '\0') at.key.pop_back();
    return at;
}

bool IsNormalWalkEnd(int status) {
    return status == R::kEndOfKey || status == R::kNotFoundNext || status == R::kNotFoundEnd ||
           status == R::kEmptyIndex;
}

bool StepAfter(IndexAccess& index, int fileNo, const std::string& keyNo,
               const IndexPosition& from) {
    IndexVariables& vars = index.Vars();
    vars.IdxKeyNo = keyNo;
    vars.IdxRecord = from.record;
    index.IndexStepCommand("A", fileNo, from.key);
    if (vars.IdxStatus != 0) return false;
    if (IsAfter(FoundPosition(index, fileNo), from)) return true;
    vars.IdxStatus = R::kDamaged;
    index.ReportStatus(vars.IdxStatus);
    return false;
}

WalkEnd EndOfWalk(IndexAccess& index, int fileNo) {
    const int status = index.Vars().IdxStatus;
    if (status == 0 || IsNormalWalkEnd(status)) return {};
    return {status, index.IndexName(fileNo)};
}

WalkEnd WalkIndex(IndexAccess& index, int fileNo, const std::string& keyNo,
                  const std::function<bool(const IndexPosition& at)>& work) {
    index.IndexPathCommand("F", keyNo, std::to_string(fileNo));
    while (index.Vars().IdxStatus == 0) {
        const IndexPosition at = FoundPosition(index, fileNo);
        if (!work(at)) return {};
        if (!StepAfter(index, fileNo, keyNo, at)) break;
    }
    return EndOfWalk(index, fileNo);
}

WalkEnd WalkPrefix(IndexAccess& index, int fileNo, const std::string& keyNo,
                   const std::string& prefix,
                   const std::function<bool(const IndexPosition& at)>& work) {
    index.Vars().IdxKeyNo = keyNo;
    index.IndexKeyCommand("G", fileNo, prefix);
    while (index.Vars().IdxStatus == 0 && FoundPrefix(index, prefix.size()) == prefix) {
        const IndexPosition at = FoundPosition(index, fileNo);
        if (!work(at)) return {};
        if (!StepAfter(index, fileNo, keyNo, at)) break;
    }
    return EndOfWalk(index, fileNo);
}

}  // namespace kw::data
