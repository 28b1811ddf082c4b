#pragma once
// The screen snapshots of one display: numbered from 1 in each run, with the
// bells rung since the previous one, appended to the KW_SCREEN file.
#include <string>

#include "platform/Display.h"

namespace kw::platform {

class SnapshotFile {
  public:
    explicit SnapshotFile(std::string path) : path_(std::move(path)) {}

    void CountBell() { ++bells_; }
    // Appends the snapshot of image (nothing when there is no file).
    void Write(const ScreenImage& image);

  private:
    std::string path_;
    int number_ = 0;
    int bells_ = 0;
    bool reported_ = false;  // a failing file is reported once
};

}  // namespace kw::platform
