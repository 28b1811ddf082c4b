#pragma once
// The start-up checks of an installation that several workstations and
// accounts share: every lock folder can be used by this account, and no other
// running program holds this workstation's station number.
#include "frame/ProgramContext.h"

namespace kw::frame {

// The lock folders of the folders of every data file of the file table that
// exists, of its index, and of the customer file (where the work files named
// after the station lie): one that this account cannot use ends the start-up
// (status 1) with a message naming the folder and the permission missing;
// so does a lock held there by a running program of an earlier version,
// with a message naming its station when the lock tells it.
void CheckLockFolders(ProgramContext& ctx);

// The folder where the report and statement runs put their work files (the
// sort results TSC1 and TSAC1, named after the station: the drive of the
// customer file): one that this account cannot make files in ends the
// start-up (status 1) with a message naming the folder and what is missing.
void CheckWorkFolder(ProgramContext& ctx);

// Takes the lock for the station number, held while the program runs; a
// station in use by another running program ends the start-up (status 1)
// with a message naming the station and how to give this workstation its own.
void TakeStationLock(ProgramContext& ctx);

}  // namespace kw::frame
