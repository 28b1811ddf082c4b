#include "data/TableCopy.h"

namespace kw::data {

bool TableCopy::Load(const FileTable& table, platform::FileSet& files, Network& network,
                     int fileNo) {
    if (kept_) return true;
    FilePaths paths;
    PrepareFileNames(table, entry_, paths);
    name_ = paths.DataPath;
    records_.clear();
    if (!files.Open(fileNo, paths.DataPath, platform::FileMode::RandomRead, paths.RecordLength)) {
        network.ClearFile(paths.DataPath);
        return false;
    }
    recordLength_ = static_cast<std::size_t>(paths.RecordLength);
    // One record more than the whole ones: a last record cut short is read too.
    auto all = files.ReadRecords(fileNo, 1, files.RecordCount(fileNo) + 1);
    if (all) {
        records_ = std::move(*all);
        kept_ = true;
    }
    // Closed first: the release then finds no open file of this workstation.
    files.Close(fileNo);
    network.ClearFile(paths.DataPath);
    return true;
}

std::optional<std::string_view> TableCopy::Record(long recordNo) const {
    if (recordNo < 1 || recordLength_ == 0) return std::nullopt;
    const std::size_t at = static_cast<std::size_t>(recordNo - 1) * recordLength_;
    if (at >= records_.size()) return std::nullopt;
    return std::string_view(records_).substr(at, recordLength_);
}

}  // namespace kw::data
