#pragma once
// One byte of a lock file locked or released: an open-file-description lock
// (F_OFD_SETLK), so it belongs to the open file, holds across machines that
// share the drive, and goes when the file is closed or the process dies.

namespace kw::platform {

// type: F_WRLCK, F_RDLCK or F_UNLCK. Never waits; false with errno set
// (EAGAIN or EACCES: another open file holds the byte).
bool SetByteLock(int fd, long byte, short type);

}  // namespace kw::platform
