#include "platform/Display.h"
#include "platform/SnapshotFile.h"

namespace kw::platform {
namespace {

// No screen at all: bells are counted and the page reaches the world only
// through snapshots.
class HeadlessDisplay : public Display {
  public:
    explicit HeadlessDisplay(const std::string& screenPath) : snapshots_(screenPath) {}
    void Present(const ScreenImage&) override {}
    void Bell() override { snapshots_.CountBell(); }
    void Snapshot(const ScreenImage& image) override { snapshots_.Write(image); }
    void Restore() override {}

  private:
    SnapshotFile snapshots_;
};

}  // namespace

std::unique_ptr<Display> MakeHeadlessDisplay(const std::string& screenPath) {
    return std::make_unique<HeadlessDisplay>(screenPath);
}

}  // namespace kw::platform
