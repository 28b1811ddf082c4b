#pragma once
// The command text of the sort kit: fields separated by "\", read into the
// keys and include conditions of one sort run.
//
//   7\tag\drive\memory\input\output\0\length\N\N\0\keys...\N\conditions...
//   keys:       position\length\A\type (type A or H), up to 10, then "0" when fewer
//   conditions: R\position\length\type\comparison\value (E, G or L), up to 4,
//               then "0" when fewer
//
// A value of type "H" is the field's own binary form (a 4-byte number holds
// zero bytes and may hold a "\" byte), so it is taken as exactly the field's
// length in bytes; a value of type "A" runs to the next "\".
#include <string>
#include <string_view>
#include <vector>

namespace kw::sortkit {

// The error codes of the sort kit (0 = success).
enum SortKitError : int {
    kSortOk = 0,
    kSortBadCommand = 1,         // a field missing, misplaced or out of range
    kSortEmptyValue = 2,         // a condition with an empty value
    kSortValuesTooLong = 3,      // a value over 160 bytes, or all values over 135 bytes
    kSortInputMissing = 4,       // the input file does not exist
    kSortTooManyResults = 5,     // more than 65535 records passed the conditions
    kSortRecordBeyondLimit = 6,  // a record that passed lies beyond record 65535
    kSortReadError = 7,          // the input file could not be read
    kSortWriteError = 8,         // the output file could not be written
    kSortOutputIsInput = 9,      // the output file names the input file
};

constexpr int kSortMaxKeys = 10;
constexpr int kSortMaxConditions = 4;
constexpr std::size_t kSortMaxValueLength = 160;
constexpr std::size_t kSortMaxValuesTotal = 135;

struct SortKey {
    int Position = 1;  // 1-based byte position in the record
    int Length = 1;
    // 'A' text, compared as unsigned bytes; 'H' a number in the record form
    // (sign and exponent byte, then digits), compared by value, negatives included
    char Type = 'A';
};

struct SortCondition {
    int Position = 1;
    int Length = 1;
    char Type = 'A';
    char Comparison = 'E';  // 'E' equal, 'G' field greater, 'L' field less
    std::string Value;      // raw bytes
};

struct SortCommand {
    std::string Tag;         // workstation tag
    std::string InputFile;   // DOS name of the record file
    std::string OutputFile;  // DOS name of the result file
    int RecordLength = 0;
    std::vector<SortKey> Keys;
    std::vector<SortCondition> Conditions;
};

// Reads a command text; kSortOk and the command, or the error code.
SortKitError ParseSortCommand(std::string_view text, SortCommand& command);

}  // namespace kw::sortkit
