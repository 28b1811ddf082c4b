#pragma once
// A private folder of its own in the temporary folder ($TMPDIR, else /tmp),
// removed with everything in it when the object goes.
#include <string>

#include "platform/Result.h"

namespace kw::platform {

class ScratchFolder {
  public:
    // prefix: the start of the folder's name ("kwbackup").
    static Result<ScratchFolder> Make(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(ScratchFolder&& other) noexcept : path_(std::move(other.path_)) {
        other.path_.clear();
    }
    ScratchFolder& operator=(ScratchFolder&&) = delete;
    ScratchFolder(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

  private:
    explicit ScratchFolder(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

}  // namespace kw::platform
