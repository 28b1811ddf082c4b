#pragma once
// The lock a running program holds for its station number on the
// installation, so that two workstations on one number (and so on one set of
// work files) cannot run at once: one byte per station number of a lock file
// in the lock folder, an open-file-description lock like the record locks,
// held until the object goes (or the process ends).
#include <string>

namespace kw::platform {

class StationLock {
  public:
    enum class Outcome { Held, InUse, Failed };

    StationLock() = default;
    ~StationLock();
    StationLock(const StationLock&) = delete;
    StationLock& operator=(const StationLock&) = delete;

    // Takes the lock for station in the lock folder (made when missing),
    // without waiting; failure receives the reason when the request itself fails.
    Outcome Take(const std::string& lockFolder, int station, std::string* failure = nullptr);
    void Release();

  private:
    int fd_ = -1;
};

}  // namespace kw::platform
