#pragma once
// The two files of the index named on kwidx's command line: the node file
// and the header file beside it, both matched without regard to case, like
// the programs match their file names.
#include <string>

#include "platform/Result.h"

namespace kw::kwidx {

struct IndexFiles {
    std::string nodePath;
    std::string mapPath;
};

// The files of the node file named by argument (a path, its last part in any
// case); an error naming the file when either cannot be opened for reading.
platform::Result<IndexFiles> OpenableIndexFiles(const std::string& argument);

}  // namespace kw::kwidx
