#include "indexkit/IndexKitReplacedMark.h"

#include "indexkit/IndexKitFormat.h"
#include "platform/BlockFile.h"

namespace kw::indexkit {

platform::Status MarkReplaced(const std::string& mapPath, bool replaced) {
    auto file = platform::BlockFile::Open(mapPath, platform::BlockFile::Mode::ReadWrite);
    if (!file) return platform::Status::Fail(file.message());
    auto size = file->Size();
    if (!size) return platform::Status::Fail(size.message());
    if (*size < static_cast<std::uint64_t>(kHeaderSize)) return platform::Status::Ok();
    const char mark = replaced ? 1 : 0;
    if (auto s = file->WriteAt(kReplacedMarkAt, std::string_view(&mark, 1)); !s) return s;
    // Closing the file writes it back where each machine caches it on its
    // own, before the swap lets the index lock go.
    file->Close();
    return platform::Status::Ok();
}

}  // namespace kw::indexkit
