#include "platform/EarlierVersionLocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "platform/ByteLock.h"
#include "platform/DirectoryNames.h"

namespace kw::platform {
namespace {

constexpr std::string_view kEarlierStationFile = "STATIONS";
constexpr long kEarlierStationBytes = 256;
// Record bytes 0-65535 and the index kit's byte 65536. Byte 65537 is the
// billing-center build lock, which this version takes in the same place.
constexpr long kEarlierRecordBytes = 65537;

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<EarlierVersionLock> FindEarlierVersionLock(const std::string& lockFolder) {
    for (const std::string& name : ListEntries(lockFolder)) {
        // Journals are read and written under the index lock; this version's
        // station lock file has a name of its own.
        if (EndsWith(name, ".JNL") || EndsWith(name, ".LCK")) continue;
        const std::string path = lockFolder + "/" + name;
        if (!IsRegularFile(path)) continue;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        const bool stations = name == kEarlierStationFile;
        long holder = -1;
        const bool held =
            ByteRangeHeld(fd, 0, stations ? kEarlierStationBytes : kEarlierRecordBytes, &holder);
        ::close(fd);
        if (!held) continue;
        EarlierVersionLock found{path, std::nullopt};
        if (stations) found.station = static_cast<int>(holder);
        return found;
    }
    return std::nullopt;
}

}  // namespace kw::platform
