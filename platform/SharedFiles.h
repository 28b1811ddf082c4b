#pragma once
// Files and folders made for the shop's group: whatever the umask, what a
// program creates is readable and writable by the group of the folder it is
// made in (a folder with the set-group-ID bit gives its group to what is made
// in it, and a folder made inside one keeps that bit), so every account of
// the group can use the installation.
#include <sys/types.h>

#include <string>

#include "platform/Result.h"

namespace kw::platform {

// Whether a symbolic link in the place of a file is followed. The files the
// programs make for themselves in the installation (work files, journals,
// lock files, new indexes, the printer file, the statement PDFs) refuse it:
// another account of the shop could have put it there to have them write
// over one of its files. The data files and indexes the file table names are
// opened as they are (a shop may link them on purpose).
enum class Links { Follow, Refuse };

// open(2) that, when it creates the file, makes it group-readable and
// group-writable. A file that already exists keeps its mode. With
// Links::Refuse a symbolic link at path is not opened (errno ELOOP) and a
// file made here is made new (O_EXCL). Returns the descriptor, or -1 with
// errno set.
int OpenShared(const std::string& path, int flags, mode_t mode = 0664, Links links = Links::Follow);

// Whether a symbolic link stands at path (followed or not).
bool IsSymbolicLink(const std::string& path);
// The message of a file refused because a symbolic link stands in its place.
std::string LinkRefusal(const std::string& name);

// Makes a folder (group-readable, -writable and -searchable) unless it is
// already there. A symbolic link in its place is refused.
Status MakeSharedDirectory(const std::string& path);

}  // namespace kw::platform
