#pragma once
// The record lengths the record modules of this system take for the
// file-table entries they read: a customer record needs its 248 bytes, a
// ticket its 256, an item-list record (A/R items and tables, departments)
// any length that holds its items; no record file takes records longer than
// 32767 bytes. A file table that gives another length is refused at start-up
// and by the tools: reading with it would give garbage, or take memory and
// time without end.
#include <string>

#include "data/FileTable.h"

namespace kw::data {

constexpr int kLongestRecord = 32767;

struct RecordLengthRange {
    int shortest = 1;
    int longest = kLongestRecord;
    const char* records = "";  // what the entry holds, for the message
};

// The range of the entry's record module; nullptr for an entry no module of
// this system reads.
const RecordLengthRange* RecordLengthRangeOf(int entry);

// Whether the entry's record module takes records of that length (any
// length for an entry no module of this system reads).
bool TakesRecordLength(int entry, long length);

// The first entry in use whose record length its module does not take, as a
// message naming the entry and the length; "" when there is none.
std::string RecordLengthProblem(const FileTable& table);

}  // namespace kw::data
