#pragma once
// A small table of the business (the terms, the statement messages) read
// whole at its first use and kept: a run that needs one of its records for
// every statement opens, reads, closes and releases the file once instead of
// once a page.
#include <optional>
#include <string>
#include <string_view>

#include "data/FileTable.h"
#include "data/Network.h"
#include "platform/FileSet.h"

namespace kw::data {

class TableCopy {
  public:
    // The table of a file-table entry (kTermsFileEntry, kMessageFileEntry).
    explicit TableCopy(int entry) : entry_(entry) {}

    // On the first call (and after a call that could not read it) reads the
    // table whole under fileNo, then closes it and releases it from the
    // network log. False when the file cannot be opened: nothing is kept and
    // the next call tries again. A file that opens but cannot be read gives
    // true and a table without records, tried again at the next call.
    bool Load(const FileTable& table, platform::FileSet& files, Network& network, int fileNo);

    // The DOS name of the table's data file (set by Load), for its file errors.
    const std::string& Name() const { return name_; }

    // Record recordNo (from 1) as a read of the open file gives it (a last
    // record cut short filled up with NUL bytes); nullopt beyond the end.
    std::optional<std::string_view> Record(long recordNo) const;

  private:
    int entry_;
    bool kept_ = false;
    std::string name_;
    std::size_t recordLength_ = 0;
    std::string records_;
};

}  // namespace kw::data
