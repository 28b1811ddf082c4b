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

// open(2) that, when it creates the file, makes it group-readable and
// group-writable. A file that already exists keeps its mode. Returns the
// descriptor, or -1 with errno set.
int OpenShared(const std::string& path, int flags, mode_t mode = 0664);

// Makes a folder (group-readable, -writable and -searchable) unless it is
// already there.
Status MakeSharedDirectory(const std::string& path);

}  // namespace kw::platform
