#pragma once
// Result codes of the index kit's commands (0 = success). The texts the
// keyed-access module shows for them are kept there.
namespace kw::indexkit::IdxResult {

constexpr int kOk = 0;
constexpr int kWrongIntegerKey = 4;   // an integer key that is not a number 0-65535
constexpr int kGenericInteger = 5;    // "G" on an integer-key index
constexpr int kNotFoundOnDelete = 6;  // "D": a key of the record is not in the index
constexpr int kWrongKeyCount = 7;     // "I", "D": keys given differ from the key numbers
constexpr int kBadCommand = 8;        // unknown letter, missing or malformed field
constexpr int kKeySpaceFull = 9;      // tree deeper than 7 levels, no node or record number left
constexpr int kKeyTooLarge = 10;      // key longer than the key length
constexpr int kNotOpen = 11;          // file number not bound to an open index
constexpr int kEndOfKey = 12;         // "A": no entry of the key number after the given one
constexpr int kNotFoundNext = 13;     // "G", "S": no match; the following entry is returned
constexpr int kNotFoundEnd = 15;  // "F", "G", "S": no match and no later entry of the key number
constexpr int kEmptyIndex = 16;   // the index holds no records
constexpr int kDamaged = 17;      // the index files do not hold a sound tree
constexpr int kRecordLimit = 18;  // "I": the new record number is above the limit; nothing changed
constexpr int kFileMissing = 22;  // "O": a file is missing (or cannot be opened)
constexpr int kWriteError = 25;   // a write failed, or a file could not be created
constexpr int kReadError = 27;    // a read failed or ended early (truncated file)
constexpr int kLockFailed = 145;  // mode 2: the lock request itself failed

}  // namespace kw::indexkit::IdxResult
