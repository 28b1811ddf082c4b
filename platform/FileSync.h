#pragma once
// Bringing what was written to a file to the disk, for the writers that keep
// an open descriptor (block files, numbered files).
#include <string>

#include "platform/Result.h"

namespace kw::platform {

// The file's data, and what reading it back needs (its size), to the disk
// (fdatasync, again when a signal interrupts it); name is for the message.
Status SyncFileData(int fd, const std::string& name);

}  // namespace kw::platform
