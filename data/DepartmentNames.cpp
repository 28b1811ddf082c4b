/*
 * Reads the department names from their table file into an array indexed from 1, like the records
 * themselves. Errors are shown on the screen and the names read so far are returned, so a caller
 * always gets a usable array.
 */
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
        network.ClearFile(paths.DataPath);
        return names;
    }
    for (int i = 1; i <= kDepartments; ++i) {
        auto record = files.ReadRecord(fileNo, i);
        if (!record) {
            screen::ShowFileError(s, paths.DataPath);
            break;
        }
        base::ItemReader reader(*record);
        // The first item is read just to move the reader on to the name.
        reader.NextText();
        names[i] = reader.NextText();
    }
    // Closed first: the release then finds no open file of this workstation.
    files.Close(fileNo);
    network.ClearFile(paths.DataPath);
    return names;
}

}  // namespace kw::data
