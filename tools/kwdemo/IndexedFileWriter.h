#pragma once
// A data file and its index made anew: the index created empty by the kit,
// each record inserted with its keys and written where the kit puts it.
#include <string>
#include <vector>

#include "indexkit/IndexKit.h"
#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "platform/Result.h"
#include "tools/kwdemo/ConfigFiles.h"

namespace kw::demo {

class IndexedFileWriter {
  public:
    IndexedFileWriter(const std::string& dir, const FileTableEntry& entry, int keyLength);
    ~IndexedFileWriter();
    IndexedFileWriter(const IndexedFileWriter&) = delete;
    IndexedFileWriter& operator=(const IndexedFileWriter&) = delete;

    // Removes the data file, opens it anew and creates the empty index.
    platform::Status Create();
    // Inserts the keys of one record and writes the record where the kit puts it.
    platform::Status Add(const std::vector<std::string>& keys, const std::string& record);

  private:
    int Send(std::string command);
    platform::Status Failed(const std::string& what, int result) const;

    platform::DosFileSystem fs_;
    platform::FileSet files_;
    platform::RecordLocks locks_;
    indexkit::IndexKit kit_;
    const FileTableEntry& entry_;
    int keyLength_;
    int recordNo_ = 0;
};

}  // namespace kw::demo
