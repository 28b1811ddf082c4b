#pragma once
// Shared pieces of the index kit tests: a kit on a temporary directory standing
// for drive F (and the current directory), a sorted model of what an index
// should hold, and running the index tool.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "indexkit/IndexKit.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitResult.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"
#include "platform/WriteFaults.h"
#include "support/TempDir.h"

namespace kw::indexkit::testing {

// The whole of a file as bytes, and a file written from bytes.
using Bytes = std::vector<std::uint8_t>;
inline Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteAll(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

struct Reply {
    int result = -1;
    int record = 0;
    int offset = 0;
};

// One program's kit on the temporary drive.
class KitOnDrive {
  public:
    explicit KitOnDrive(const test::TempDir& drive,
                        std::chrono::milliseconds lockWait = std::chrono::milliseconds(2000),
                        IndexKitOptions options = {})
        : fs_({{'F', drive.Path()}}, drive.Path()), locks_(lockWait), kit_(fs_, locks_, options) {}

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

// Runs a shell command: its exit status (-1 when it did not exit) and standard output.
// A workstation in a process of its own that opens the index (drive F, file
// number 1, mode 2) and inserts keys ("K1\\K2..."), stopped (SIGKILL) in the
// k-th write of the insert, as one switched off would be: the journal (1),
// the header (2), the nodes in the order of their numbers, the done mark
// (sync: the journal's sync comes second). halfWritten: the k-th write is
// half done.
inline void InsertStoppedAt(const test::TempDir& drive, const std::string& index,
                            const std::string& keys, int k, bool halfWritten = false,
                            bool sync = false) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        platform::WriteFaults faults;
        IndexKitOptions options;
        options.faults = &faults;
        options.sync = sync;
        KitOnDrive kit(drive, std::chrono::milliseconds(2000), options);
        kit.Call("Y\\2");
        kit.Call("O\\F:" + index + "\\1");
        faults.StopAt(k, halfWritten);
        kit.Call("I\\1\\" + keys);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// Reads run in a thread of their own while another workstation holds the
// index lock exclusive (a writer in a command that has not written yet):
// whether they were done within a second, and whether they gave what was
// wanted (reads returns it).
struct ReadsBesideAWriter {
    bool quick = false;
    bool right = false;
};
template <typename Reads>
ReadsBesideAWriter ReadWhileAnotherHoldsTheLock(const std::string& nodePath, Reads reads) {
    ReadsBesideAWriter outcome;
    platform::RecordLocks other(std::chrono::milliseconds(50));
    if (other.TryLockIndex(nodePath) != platform::RecordLocks::LockOutcome::Granted) {
        ADD_FAILURE() << "the other workstation did not get the lock of " << nodePath;
        return outcome;
    }
    auto done = std::async(std::launch::async, reads);
    outcome.quick = done.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    other.UnlockIndex(nodePath);
    outcome.right = done.get();
    return outcome;
}

inline std::pair<int, std::string> RunTool(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

inline std::string Problems(const IndexCheckReport& report) {
    std::string text;
    for (const std::string& p : report.problems) text += p + "\n";
    return text;
}

}  // namespace kw::indexkit::testing

// The names the index kit's tests use unqualified: `using namespace
// testing::names;` in a test's own namespace brings them in.
namespace kw::indexkit::testing::names {
using kw::test::TempDir;
using testing::Bytes;
using testing::InsertStoppedAt;
using testing::KitOnDrive;
using testing::Model;
using testing::ModelEntry;
using testing::ReadAll;
using testing::ReadWhileAnotherHoldsTheLock;
using testing::Reply;
using testing::RunTool;
using testing::WriteAll;
namespace R = IdxResult;
}  // namespace kw::indexkit::testing::names
