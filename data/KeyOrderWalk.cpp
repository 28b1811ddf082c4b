/*
 * Drives a walk through the WalkedIndex interface: a first command finds the starting entry, then
 * one shared loop hands entries to the work and steps on from each. The two public walks differ
 * only in that first command and in the test that an entry is still wanted.
 */
#include "data/KeyOrderWalk.h"

#include "indexkit/IndexKitResult.h"

namespace kw::data {
namespace R = indexkit::IdxResult;
namespace {

// Entries are ordered by key bytes (unsigned), then record number.
bool IsAfter(const IndexPosition& next, const IndexPosition& from) {
    const int order = next.key.compare(from.key);  // char_traits<char> compares unsigned
    return order > 0 || (order == 0 && next.record > from.record);
}

// From the entry the first command found (status 0), while the found entry
// is one the walk wants.
WalkStatus StepOn(WalkedIndex& index, const std::string& keyNo, int status,
                  const std::function<bool()>& wanted,
                  const std::function<bool(const IndexPosition& at)>& work) {
    // The test comes before the work, so a "G" that lands past the prefix ends the walk with
    // status 0 and no work done.
    while (status == 0 && wanted()) {
        // This copy keeps the position while the work sends index commands of its own.
        const IndexPosition at = index.Found();
        if (!work(at)) return {};
        status = index.After(keyNo, at);
        // From key "AB" record 7, "AB" record 9 is a step forward; "AB" record 7 again, or "AA",
        // ends the walk as damage.
        if (status == 0 && !IsAfter(index.Found(), at)) return {R::kDamaged, true};
    }
    return {IsNormalWalkEnd(status) ? 0 : status, false};
}

}  // namespace

IndexPosition PositionInBuffer(const std::array<std::uint8_t, 1024>& buffer, unsigned offset,
                               int keyLength, int record) {
    IndexPosition at;
    at.record = record;
    // A negative key length counts as 0 and gives an empty key. The buffer's end also stops the
    // copy: offset 1020 with length 10 yields 4 bytes.
    const std::size_t end = static_cast<std::size_t>(offset) +
                            static_cast<std::size_t>(keyLength > 0 ? keyLength : 0);
    for (std::size_t p = offset; p < end && p < buffer.size(); ++p)
        at.key.push_back(static_cast<char>(buffer[p]));
    while (!at.key.empty() && at.key.back() == '\0') at.key.pop_back();
    return at;
}

bool IsNormalWalkEnd(int status) {
    return status == R::kEndOfKey || status == R::kNotFoundNext || status == R::kNotFoundEnd ||
           status == R::kEmptyIndex;
}

WalkStatus WalkEntries(WalkedIndex& index, const std::string& keyNo,
                       const std::function<bool(const IndexPosition& at)>& work) {
    return StepOn(index, keyNo, index.First(keyNo), [] { return true; }, work);
}

WalkStatus WalkEntriesWithPrefix(WalkedIndex& index, const std::string& keyNo,
                                 const std::string& prefix,
                                 const std::function<bool(const IndexPosition& at)>& work) {
    const int status = index.FirstFrom(keyNo, prefix);
    return StepOn(index, keyNo, status, [&] { return index.FoundBeginsWith(prefix); }, work);
}

}  // namespace kw::data
