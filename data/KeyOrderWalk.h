#pragma once
// Walking the entries of an index in key order, with nothing on the screen.
// Every step starts from the whole key and the record of the entry the walk
// stands on, so that any key is passed like any other (one with bytes after
// the part a caller compares, one with zero bytes inside), and a step that
// does not move forward, which only a damaged index gives, ends the walk as
// damage instead of finding the same entry again.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kw::data {

// The entry a walk stands on: its whole key (the bytes up to the index's key
// length, trailing zero bytes dropped: the kit pads keys with them) and its record.
struct IndexPosition {
    std::string key;
    int record = 0;
};

// The entry whose key stands at offset in the kit's key buffer.
IndexPosition PositionInBuffer(const std::array<std::uint8_t, 1024>& buffer, unsigned offset,
                               int keyLength, int record);

// What a walk asks of an index. Each command call sends one command of the
// kit and gives its result code (0 when it found an entry).
class WalkedIndex {
  public:
    virtual ~WalkedIndex() = default;
    // "F": the first entry of key number keyNo.
    virtual int First(const std::string& keyNo) = 0;
    // "G": the first entry of key number keyNo whose key begins with prefix,
    // or the one after where it would stand.
    virtual int FirstFrom(const std::string& keyNo, const std::string& prefix) = 0;
    // "A": the entry after `from` under key number keyNo.
    virtual int After(const std::string& keyNo, const IndexPosition& from) = 0;
    // The entry the last command found.
    virtual IndexPosition Found() = 0;
    // Whether the key the last command found begins with prefix.
    virtual bool FoundBeginsWith(const std::string& prefix) = 0;
};

// How a walk ended: status 0 through to its end or stopped by its work, else
// the kit's result, or 17 for a step that did not move forward
// (stepNotForward then set).
struct WalkStatus {
    int status = 0;
    bool stepNotForward = false;
};

// True for the results with which a walk ends normally: after the last entry,
// nothing (more) found, an empty index.
bool IsNormalWalkEnd(int status);

// Every entry of key number keyNo in key order: work(position); work returns
// false to stop.
WalkStatus WalkEntries(WalkedIndex& index, const std::string& keyNo,
                       const std::function<bool(const IndexPosition& at)>& work);

// The same over the entries whose key begins with prefix (found by "G"): the
// walk ends at the first key of another prefix.
WalkStatus WalkEntriesWithPrefix(WalkedIndex& index, const std::string& keyNo,
                                 const std::string& prefix,
                                 const std::function<bool(const IndexPosition& at)>& work);

}  // namespace kw::data
