#pragma once
// The sort kit: one call reads a record file once, from start to end, keeps
// the records that meet every include condition, orders them on the keys
// (ascending; text keys as unsigned bytes, "H" number keys by their value;
// records with equal keys in file order) and
// writes their record numbers, each 2 bytes little-endian, to the result file.
//
// Only the key bytes and the record number of each kept record are held in
// memory, never the file itself. The result file is written only when the
// run succeeds; error 0 with count 0 means that no record passed (the result
// file is then empty). The error codes are those of SortKitCommand.h.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DosFileSystem.h"
#include "sortkit/SortKitCommand.h"

namespace kw::sortkit {

// command: the command text, binary values included (see SortKitCommand.h);
// the input and output files are DOS names resolved through fs.
void SortKit(const platform::DosFileSystem& fs, const std::string& command, int& error,
             unsigned& count);

// The same selection and order for a reader that writes nothing: the record
// numbers in sorted order instead of the result file (the command's output
// field is not used). The error code, 0 on success.
int SortRecordNumbers(const platform::DosFileSystem& fs, const std::string& command,
                      std::vector<std::uint16_t>& recordNos);

}  // namespace kw::sortkit
