#pragma once
// One byte of a file locked or released: an open-file-description lock
// (F_OFD_SETLK), so it belongs to the open file, holds across machines that
// share the drive, and goes when the file is closed or the process dies.
//
// The locks of a file lie on that file itself, in a region beyond every byte
// it can hold and below 2^31: a data file holds at most 32,766 records of at
// most 65,535 bytes, a node file at most 65,535 nodes of 1,024 bytes. A file
// server that enforces byte-range locks against reads and writes thus never
// blocks the data, and on a network drive taking the lock is what makes the
// file's cached pages fresh (and releasing it what writes them back).

namespace kw::platform {

constexpr long kLockRegion = 0x7FFE0000;
constexpr long kRecordLockCount = 65536;  // every 16-bit record number
// Record n's lock on its data file.
constexpr long RecordLockByte(long recordNo) { return kLockRegion + recordNo; }
// The index kit's per-command lock, on the node file (and, where each machine
// caches files of its own, on the header file and the journal as well).
constexpr long kIndexLockByte = kLockRegion + kRecordLockCount;
// A data file's readers' byte: a shared lock taken and released again before
// records are read after index steps, so that they are as new as the entries.
constexpr long kReadersLockByte = kIndexLockByte + 1;
// An index's writers' byte, on the node file: a command that changes the
// index holds it exclusive while it waits for the index lock and holds it.
// One that only reads goes straight to the index lock while no writer holds
// the byte (it only looks); behind a writer it passes the byte (shared,
// released once it has the index lock). Readers that follow one another thus
// never keep a waiting writer out for longer than the commands they are in,
// and a writer at work one command after another never shuts out the
// readers that waited for it.
constexpr long kIndexWriterByte = kIndexLockByte + 2;

// type: F_WRLCK, F_RDLCK or F_UNLCK. Never waits; false with errno set
// (EAGAIN or EACCES: another open file holds the byte).
bool SetByteLock(int fd, long byte, short type);

// Whether some other open file holds a lock on [from, from + length) of the
// file that conflicts with an exclusive one; *holder receives the first such
// byte. False when none does or the question cannot be asked.
bool ByteRangeHeld(int fd, long from, long length, long* holder = nullptr);

// Whether some other open file holds the byte exclusive (a shared lock on it
// would wait); false when none does or the question cannot be asked.
bool ByteHeldExclusive(int fd, long byte);

}  // namespace kw::platform
