/*
 * Builds the tools' view of an installation: a file system from the drive settings, then the file
 * table read through it and decoded. An Installation exists only once the table is complete, so
 * the queries on its entries need no check of their own for missing items.
 */
#include "tools/installation/Installation.h"

#include "data/RecordLengths.h"
#include "platform/FileSet.h"

namespace kw::installation {

platform::Result<std::string> ReadWholeFile(const platform::DosFileSystem& fs,
                                            const std::string& dosName) {
    if (!fs.Exists(dosName)) return platform::Error{dosName + " does not exist"};
    // The file set is local, so number 1 cannot clash with a file the caller has open.
    platform::FileSet files(fs);
    if (auto s = files.Open(1, dosName, platform::FileMode::Input); !s)
        return platform::Error{"cannot open " + dosName + ": " + s.message()};
    auto text = files.ReadAll(1);
    // Closed before the result is judged, so a failed read also leaves nothing open.
    files.Close(1);
    if (!text) return platform::Error{"cannot read " + dosName + ": " + text.message()};
    return *text;
}

platform::Result<Installation> Installation::Open(const platform::Settings& settings,
                                                  const std::string& workingDir) {
    platform::DosFileSystem fs(settings.drives, workingDir);
    auto text = ReadWholeFile(fs, data::kFileTableName);
    if (!text) return platform::Error{text.message()};
    data::DecodedFileTable decoded = data::DecodeFileTable(*text);
    if (!decoded.Complete())
        return platform::Error{std::string(data::kFileTableName) + " holds " +
                               std::to_string(decoded.itemsFound) + " items; " +
                               std::to_string(data::kFileTableItems) + " are needed"};
    return Installation(std::move(fs), std::move(decoded.table));
}

std::string Installation::RecordLengthProblem() const { return data::RecordLengthProblem(table_); }

// The table holds text, so the record length is converted before it is compared.
bool Installation::InUse(int entry) const { return data::NumericValueOf(table_(4, entry)) > 0; }

data::FilePaths Installation::Paths(int entry) const {
    data::FilePaths paths;
    data::PrepareFileNames(table_, entry, paths);
    return paths;
}

}  // namespace kw::installation
