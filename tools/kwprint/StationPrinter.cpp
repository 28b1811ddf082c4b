/*
 * Two lookups in the installation's folder, each opening one data file under number 1 in a file
 * set of its own and taking text items from the front. The station lookup reads a single 64-byte
 * record and passes on what went wrong as an error; the name lookup reads its whole file and
 * answers a missing or unreadable one with an empty string.
 */
#include "tools/kwprint/StationPrinter.h"

#include <string>

#include "base/ItemList.h"
#include "data/FileTable.h"
#include "frame/Startup.h"
#include "platform/FileSet.h"

namespace kw::kwprint {
namespace {

constexpr int kStationRecordLength = 64;
constexpr int kFileNo = 1;

}  // namespace

platform::Result<int> StationPrinterType(const platform::DosFileSystem& fs, int station) {
    const std::string name = "Kw2.Mas";
    if (!fs.Exists(name))
        return platform::Error{"File Kw2.Mas Not Found in " + fs.WorkingDirectory()};
    platform::FileSet files(fs);
    if (auto opened =
            files.Open(kFileNo, name, platform::FileMode::RandomRead, kStationRecordLength);
        !opened)
        return platform::Error{opened.message()};
    auto record = files.ReadRecord(kFileNo, station + 1);
    files.Close(kFileNo);
    if (!record)
        return platform::Error{"Kw2.Mas has no record for station " + std::to_string(station)};
    base::ItemReader reader(*record);
    const std::string code = frame::StationCode(reader.NextText());
    return static_cast<int>(data::NumericValueOf(code));
}

std::string InstallationBusinessName(const platform::DosFileSystem& fs) {
    const std::string name = "KwB1.Mas";
    if (!fs.Exists(name)) return "";
    platform::FileSet files(fs);
    if (!files.Open(kFileNo, name, platform::FileMode::Input, 0)) return "";
    auto bytes = files.ReadAll(kFileNo);
    files.Close(kFileNo);
    if (!bytes) return "";
    base::ItemReader reader(*bytes);
    reader.NextText();  // the business number
    std::string business = reader.NextText();
    // For "  Kw Shop " first is 2 and the last non-blank is at 8, so 8 - 2 + 1 = 7 characters are
    // kept. An item of blanks only must leave before substr, which throws on npos.
    const std::size_t first = business.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return business.substr(first, business.find_last_not_of(' ') - first + 1);
}

}  // namespace kw::kwprint
