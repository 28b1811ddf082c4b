#pragma once
// Whether a file's pages are cached by each machine on its own (a network
// drive: NFS, SMB/CIFS, a FUSE file system, anything not known to be local).
// On a local file system every process of the machine shares one page cache,
// so a write shows at once to every reader and a lock needs no help to make
// the file fresh; on a network drive a lock makes only the locked file fresh,
// so every file a command reads or writes is locked by it.
namespace kw::platform {

// From the file system of the open file fd; true when it cannot be told.
bool CachedPerMachine(int fd);

}  // namespace kw::platform
