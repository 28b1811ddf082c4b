#pragma once
// Shared pieces of the index kit tests: a temporary drive F, a kit on it, and
// a sorted model of what an index should hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/IndexKit.h"
#include "data/IndexKitCheck.h"
#include "data/IndexKitResult.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"

namespace kw::data::testing {

// A fresh directory standing for drive F (and the current directory).
class TempDrive {
  public:
    TempDrive() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kwidx-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~TempDrive() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  private:
    std::string dir_;
};

struct Reply {
    int result = -1;
    int record = 0;
    int offset = 0;
};

// One program's kit on the temporary drive.
class KitOnDrive {
  public:
    explicit KitOnDrive(const TempDrive& drive,
                        std::chrono::milliseconds lockWait = std::chrono::milliseconds(2000))
        : fs_({{'F', drive.Dir()}}, drive.Dir()), locks_(lockWait), kit_(fs_, locks_) {}

    Reply Call(std::string command) {
        Reply r;
        kit_.Command(command, r.result, r.record, r.offset);
        return r;
    }
    // The found key as GetFoundKey reads it: the bytes from the key offset
    // without zero bytes.
    std::string FoundKey(const Reply& r, int length) const {
        std::string key;
        for (int i = 0; i < length; ++i) {
            auto b = kit_.KeyBuffer()[static_cast<std::size_t>(r.offset + i)];
            if (b != 0) key += static_cast<char>(b);
        }
        return key;
    }
    IndexKit& Kit() { return kit_; }
    platform::DosFileSystem& Fs() { return fs_; }

  private:
    platform::DosFileSystem fs_;
    platform::RecordLocks locks_;
    IndexKit kit_;
};

// What an index should hold: (key number, key, record) in kit order.
using ModelEntry = std::tuple<int, std::string, std::uint32_t>;
using Model = std::set<ModelEntry>;

// The entries of key number keyNo by an F/A walk through the kit.
inline std::vector<ModelEntry> WalkKeyNumber(KitOnDrive& kit, int keyNo, int fileNo,
                                             int keyLength) {
    std::vector<ModelEntry> seen;
    Reply r = kit.Call("F\\" + std::to_string(keyNo) + "\\" + std::to_string(fileNo));
    while (r.result == IdxResult::kOk && seen.size() < 1000000) {
        std::string key = kit.FoundKey(r, keyLength);
        seen.emplace_back(keyNo, key, static_cast<std::uint32_t>(r.record));
        r = kit.Call("A\\" + std::to_string(keyNo) + "\\" + std::to_string(r.record) + "\\" +
                     std::to_string(fileNo) + "\\" + key);
    }
    return seen;
}

inline std::vector<ModelEntry> ModelKeyNumber(const Model& model, int keyNo) {
    std::vector<ModelEntry> out;
    for (const ModelEntry& e : model)
        if (std::get<0>(e) == keyNo) out.push_back(e);
    return out;
}

inline std::string Problems(const IndexCheckReport& report) {
    std::string text;
    for (const std::string& p : report.problems) text += p + "\n";
    return text;
}

}  // namespace kw::data::testing
