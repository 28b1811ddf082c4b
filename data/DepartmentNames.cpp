#include "data/DepartmentNames.h"

#include "base/ItemList.h"
#include "screen/FileErrors.h"

namespace kw::data {

DepartmentNames LoadDepartmentNames(screen::Screen& s, const FileTable& table,
                                    platform::FileSet& files, Network& network, int fileNo) {
    DepartmentNames names;
    FilePaths paths;
    PrepareFileNames(table, kDepartmentTableEntry, paths);
    if (!files.Open(fileNo, paths.DataPath, platform::FileMode::RandomRead, paths.RecordLength)) {
        screen::ShowFileError(s, paths.DataPath);
        return names;
    }
    for (int i = 1; i <= kDepartments; ++i) {
        auto record = files.ReadRecord(fileNo, i);
        if (!record) {
            screen::ShowFileError(s, paths.DataPath);
            break;
        }
        base::ItemReader reader(*record);
        reader.NextText();
        names[i] = reader.NextText();
    }
    network.ClearFile(paths.DataPath);
    files.Close(fileNo);
    return names;
}

}  // namespace kw::data
