/*
 * Splits the argument at its last slash, resolves the node file name and the header name derived
 * from it in that folder, and opens each read-only as a test before returning the paths.
 */
#include "tools/kwidx/IndexFiles.h"

#include "indexkit/IndexKitFormat.h"
#include "platform/BlockFile.h"
#include "platform/DosFileSystem.h"

namespace kw::kwidx {
namespace {

platform::Status Readable(const std::string& path) {
    return platform::BlockFile::Open(path, platform::BlockFile::Mode::ReadOnly).status();
}

}  // namespace

platform::Result<IndexFiles> OpenableIndexFiles(const std::string& argument) {
    // "data/AR.IDX" gives folder "data" and name "AR.IDX"; a bare name is looked up in ".", and
    // "/AR.IDX" in "/", where cutting at the slash would leave an empty folder.
    const std::size_t slash = argument.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : argument.substr(0, slash);
    const std::string name = slash == std::string::npos ? argument : argument.substr(slash + 1);
    const platform::DosFileSystem fs({}, dir);
    IndexFiles files{fs.Resolve(name), fs.Resolve(indexkit::MapNameFor(name))};
    if (auto node = Readable(files.nodePath); !node) return platform::Error{node.message()};
    if (auto map = Readable(files.mapPath); !map) return platform::Error{map.message()};
    return files;
}

}  // namespace kw::kwidx
