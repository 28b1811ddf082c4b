#include "tools/kwidx/IndexRebuild.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>

#include "data/IndexAccess.h"
#include "indexkit/IndexKit.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitFormat.h"
#include "indexkit/IndexKitResult.h"
#include "platform/BlockFile.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "platform/Settings.h"
#include "tools/installation/RecordKeys.h"
#include "tools/kwidx/NewIndexInPlace.h"
#include "tools/kwidx/RebuildTarget.h"

namespace kw::kwidx {
namespace {

namespace fs = std::filesystem;
using platform::Error;
using platform::Result;
using platform::Status;

constexpr int kBuildFileNo = 1;
constexpr char kBuildDrive = 'R';  // the index's own folder, for the kit

// The folder of the index under drive letter R.
platform::DosFileSystem FolderDrive(const std::string& folder) {
    return platform::DosFileSystem({{kBuildDrive, folder}}, folder);
}

std::string OnFolderDrive(const std::string& fileName) {
    return std::string(1, kBuildDrive) + ":" + fileName;
}

// The index kit on the folder of the index.
class Builder {
  public:
    Builder(const std::string& folder, const indexkit::IndexKitOptions& options)
        : fs_(FolderDrive(folder)), kit_(fs_, locks_, options) {}

    int Send(const std::string& command, int* record = nullptr) {
        std::string text = command;
        int result = 0, rec = 0, offset = 0;
        kit_.Command(text, result, rec, offset);
        if (record) *record = rec;
        return result;
    }
    const std::string& RefusedLink() const { return kit_.RefusedLink(); }

  private:
    platform::DosFileSystem fs_;
    platform::RecordLocks locks_;
    indexkit::IndexKit kit_;
};

std::string Joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += "\\" + k;
    return out;
}

// A stand-in key of a record that is not filed: unique, so that its delete
// takes exactly its own entries.
std::vector<std::string> StandInKeys(long record, int keyNumbers) {
    return std::vector<std::string>(static_cast<std::size_t>(keyNumbers),
                                    "~" + std::to_string(record));
}

Result<std::vector<std::string>> ReadRecords(const installation::Installation& inst,
                                             const RebuildTarget& t) {
    if (!inst.Fs().Exists(t.dataName)) return Error{t.dataName + " does not exist"};
    platform::FileSet files(inst.Fs());
    if (auto s = files.Open(1, t.dataName, platform::FileMode::RandomRead, t.recordLength); !s)
        return Error{"cannot open " + t.dataName + ": " + s.message()};
    const long count = files.RecordCount(1);
    if (count > data::kIdxRecordLimit) return Error{t.dataName + " holds more than 32766 records"};
    std::vector<std::string> records;
    for (long n = 1; n <= count; ++n) {
        auto r = files.ReadRecord(1, n);
        if (!r) return Error{"cannot read record " + std::to_string(n) + " of " + t.dataName};
        records.push_back(std::move(*r));
    }
    return records;
}

// The highest record number the old index has handed out, when its header
// can still be read: numbers handed out beyond the data file's end are kept
// out of use (a workstation may be about to write them).
long OldHighestRecord(const std::string& mapPath) {
    auto file = platform::BlockFile::Open(mapPath, platform::BlockFile::Mode::ReadOnly);
    if (!file) return 0;
    std::uint8_t bytes[indexkit::kHeaderSize] = {};
    auto got = file->ReadAt(0, bytes, sizeof bytes);
    if (!got || *got < sizeof bytes) return 0;
    const indexkit::IndexHeader header = indexkit::IndexHeader::Parse(bytes);
    if (!header.Problem().empty() || header.highestRecord > data::kIdxRecordLimit) return 0;
    return static_cast<long>(header.highestRecord);
}

// A workstation handed a record number by the old index just before the
// rebuild took the lock writes that record next: until then its key is in the
// old index only. The rebuild waits a short, bounded time for the data file
// to hold every record the old index has handed out, so that such a record
// is filed with its key instead of being lost; a file cut short for good is
// rebuilt from what it holds.
void WaitForHandedOutRecords(const installation::Installation& inst, const RebuildTarget& t,
                             long oldHighest) {
    platform::FileSet files(inst.Fs());
    if (!files.Open(1, t.dataName, platform::FileMode::RandomRead, t.recordLength)) return;
    files.RecordCountReaching(1, oldHighest);
}

// Builds the new index into the temporary files: every record in order, so
// that the kit hands out record n for the n-th insert; the records not filed
// are then taken out again, the empty ones onto the free-record list.
Status Build(const RebuildTarget& t, const std::vector<std::string>& records, long oldHighest,
             const std::string& folder, const std::string& tempName,
             const indexkit::IndexKitOptions& options, RebuildReport& report) {
    Builder kit(folder, options);
    const std::string dos = OnFolderDrive(tempName);
    const std::string f = std::to_string(kBuildFileNo);
    if (int r = kit.Send("C\\" + dos + "\\" + std::to_string(t.keyLength) + "\\" +
                         std::to_string(t.keyNumbers) + "\\A\\" + f)) {
        if (!kit.RefusedLink().empty())
            return Status::Fail(platform::LinkRefusal(kit.RefusedLink()));
        return Status::Fail("cannot create " + tempName + " (index code " + std::to_string(r) +
                            ")");
    }
    std::vector<long> withheld;  // not filed, never handed out
    const long last = std::max<long>(static_cast<long>(records.size()), oldHighest);
    for (long n = 1; n <= last; ++n) {
        std::vector<std::string> keys;
        if (n > static_cast<long>(records.size())) {
            withheld.push_back(n);
        } else if (const std::string& bytes = records[static_cast<std::size_t>(n - 1)];
                   t.holdsNothing(bytes)) {
            report.free.push_back(n);
        } else if (installation::FormedKeys formed = t.keysOf(bytes); !formed.ok()) {
            report.leftOut.push_back("record " + std::to_string(n) + ": " + formed.problem);
            withheld.push_back(n);
        } else {
            keys = formed.keys;
            ++report.indexed;
        }
        if (keys.empty()) keys = StandInKeys(n, t.keyNumbers);
        int record = 0;
        if (int r = kit.Send("I\\" + f + Joined(keys), &record))
            return Status::Fail("cannot file record " + std::to_string(n) + " (index code " +
                                std::to_string(r) + ")");
        if (record != n)
            return Status::Fail("the kit handed out record " + std::to_string(record) +
                                " for record " + std::to_string(n));
    }
    for (long n : withheld) {
        if (int r = kit.Send("D\\" + std::to_string(n) + "\\N\\" + f +
                             Joined(StandInKeys(n, t.keyNumbers))))
            return Status::Fail("cannot take out record " + std::to_string(n) + " (index code " +
                                std::to_string(r) + ")");
    }
    // The highest first, so that the lowest free record is handed out first.
    for (auto it = report.free.rbegin(); it != report.free.rend(); ++it) {
        if (int r = kit.Send("D\\" + std::to_string(*it) + "\\Y\\" + f +
                             Joined(StandInKeys(*it, t.keyNumbers))))
            return Status::Fail("cannot free record " + std::to_string(*it) + " (index code " +
                                std::to_string(r) + ")");
    }
    if (int r = kit.Send("K\\" + f))
        return Status::Fail("cannot close " + tempName + " (index code " + std::to_string(r) + ")");
    return Status::Ok();
}

// The new index is sound, every key is the key of the record it points at,
// and the free-record list is exactly the empty records.
Status Verify(const RebuildTarget& t, const std::vector<std::string>& records,
              const std::string& node, const std::string& map, const RebuildReport& report) {
    const indexkit::IndexCheckReport check = indexkit::CheckIndex(node, map);
    if (!check.Sound())
        return Status::Fail("the new index is not sound: " + check.problems.front());
    if (check.entries.size() != static_cast<std::size_t>(report.indexed * t.keyNumbers))
        return Status::Fail("the new index holds " + std::to_string(check.entries.size()) +
                            " entries, not " + std::to_string(report.indexed * t.keyNumbers));
    for (const indexkit::IndexEntry& e : check.entries) {
        if (e.record < 1 || e.record > records.size())
            return Status::Fail("a new key points beyond the data file");
        const installation::FormedKeys formed = t.keysOf(records[e.record - 1]);
        if (!formed.ok() || formed.keys[static_cast<std::size_t>(e.keyNo - 1)] != e.key)
            return Status::Fail("the new key " + installation::ShownKey(e.key) +
                                " is not the key of record " + std::to_string(e.record));
    }
    const std::set<long> wanted(report.free.begin(), report.free.end());
    const std::set<long> got(check.freeRecords.begin(), check.freeRecords.end());
    if (wanted != got || check.freeRecords.size() != report.free.size())
        return Status::Fail("the new free-record list is not the list of empty records");
    return Status::Ok();
}

// A copy of an old index file beside it as NAME.bak (a link where the file
// system has them); nothing to keep when the file is missing.
Status KeepBackup(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return Status::Ok();
    const std::string backup = path + ".bak";
    fs::remove(backup, ec);
    fs::create_hard_link(path, backup, ec);
    if (ec) fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
    if (ec) return Status::Fail("cannot keep " + path + " as " + backup + ": " + ec.message());
    return Status::Ok();
}

// Holds the index lock of the index for the swap, as a kit command would.
class IndexLock {
  public:
    IndexLock(platform::RecordLocks& locks, std::string path)
        : locks_(locks), path_(std::move(path)) {}
    ~IndexLock() {
        if (held_) locks_.UnlockIndex(path_);
    }
    Status Take() {
        for (;;) {
            std::string failure;
            switch (locks_.TryLockIndex(path_, &failure)) {
                case platform::RecordLocks::LockOutcome::Granted:
                    held_ = true;
                    return Status::Ok();
                case platform::RecordLocks::LockOutcome::Failed:
                    return Status::Fail("cannot take the index lock: " + failure);
                case platform::RecordLocks::LockOutcome::Refused:
                    break;  // another workstation's command: wait for it
            }
        }
    }

  private:
    platform::RecordLocks& locks_;
    std::string path_;
    bool held_ = false;
};

// An unfinished command of a workstation that was stopped is put back by the
// next command that takes the index lock: one command before the rebuild, so
// that nothing is put back onto the new index later.
void SettleOldIndex(installation::Installation& inst, const std::string& indexName) {
    platform::RecordLocks locks;
    indexkit::IndexKit kit(inst.Fs(), locks);
    for (std::string command :
         {std::string("Y\\2"), "O\\" + indexName + "\\1", std::string("K\\1")}) {
        int result = 0, record = 0, offset = 0;
        kit.Command(command, result, record, offset);
    }
}

}  // namespace

platform::Result<RebuildReport> RebuildIndex(installation::Installation& inst,
                                             const std::string& indexArg,
                                             const indexkit::IndexKitOptions& kitOptions) {
    auto target = RebuildTargetFor(inst, indexArg);
    if (!target) return Error{target.message()};
    const RebuildTarget& t = *target;
    RebuildReport report;
    report.indexName = t.indexName;
    report.dataName = t.dataName;

    const std::string nodePath = inst.Resolve(t.indexName);
    const std::string mapPath = inst.Resolve(indexkit::MapNameFor(t.indexName));
    const std::string folder = fs::path(nodePath).parent_path().string();
    const std::string stem = fs::path(nodePath).stem().string().substr(0, 7);
    const std::string tempName = "~" + stem + ".IDX";
    const std::string tempNode = (fs::path(folder) / tempName).string();
    const std::string tempMap = (fs::path(folder) / indexkit::MapNameFor(tempName)).string();

    SettleOldIndex(inst, t.indexName);
    platform::RecordLocks locks;
    IndexLock lock(locks, nodePath);
    if (auto s = lock.Take(); !s) return Error{s.message()};

    WaitForHandedOutRecords(inst, t, OldHighestRecord(mapPath));
    auto records = ReadRecords(inst, t);
    if (!records) return Error{records.message()};
    // A link planted at a temporary name is left for the shop to see.
    auto discardTemp = [&] {
        for (const std::string& temp : {tempNode, tempMap})
            if (!platform::IsSymbolicLink(temp)) std::remove(temp.c_str());
    };
    if (auto s =
            Build(t, *records, OldHighestRecord(mapPath), folder, tempName, kitOptions, report);
        !s) {
        discardTemp();
        return Error{s.message()};
    }
    if (auto s = Verify(t, *records, tempNode, tempMap, report); !s) {
        discardTemp();
        return Error{s.message() + "; the old index is left as it was"};
    }
    // The index lock lies on the node file itself: the new one is locked
    // before it is renamed into place, so that a command that finds it there
    // waits until both new files are in place and the swap is done.
    IndexLock newLock(locks, tempNode);
    if (auto s = newLock.Take(); !s) {
        discardTemp();
        return Error{s.message()};
    }
    // The old files are kept under .bak, then the new ones put in place
    // (NewIndexInPlace.h). A lone node or header file (what a stopped
    // rebuild leaves, or an index that lost a file) is kept only where no
    // backup of it exists: an earlier backup is then the last whole index,
    // and is not written over.
    std::error_code ec;
    const bool whole = fs::exists(nodePath, ec) && fs::exists(mapPath, ec);
    for (const std::string& old : {nodePath, mapPath}) {
        if (!fs::exists(old, ec)) continue;
        if (!whole && fs::exists(old + ".bak", ec)) continue;
        if (auto s = KeepBackup(old); !s) {
            discardTemp();
            return Error{s.message()};
        }
        report.keptAsBackup.push_back(fs::path(old).filename().string());
    }
    report.oldWhole = whole;
    const IndexPairNames names{OnFolderDrive(fs::path(nodePath).filename().string()),
                               OnFolderDrive(fs::path(mapPath).filename().string()),
                               OnFolderDrive(tempName),
                               OnFolderDrive(indexkit::MapNameFor(tempName))};
    const platform::FileStepsRun run =
        platform::RunFileSteps(FolderDrive(folder), NewIndexInPlaceSteps(names, kitOptions.sync));
    if (!run.Ok()) {
        discardTemp();
        const std::string what = "cannot put the new index in place (" +
                                 (fs::path(folder) / run.failed.substr(2)).string() + ")";
        if (run.done == 0) return Error{what + "; the old index is left as it was"};
        return Error{what +
                     "; the index may be left without its header file: rebuild it "
                     "again (the old index is kept as .bak)"};
    }
    return report;
}

std::string BackupNote(const RebuildReport& report) {
    if (report.oldWhole) return "the old index is kept as .bak";
    std::string kept;
    for (const std::string& name : report.keptAsBackup) kept += (kept.empty() ? "" : ", ") + name;
    if (kept.empty()) return "the old index was not whole: the .bak files already there are kept";
    return "the old index was not whole: " + kept + " is kept as .bak";
}

int RebuildCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: kwidx rebuild FILE.IDX   (run in the installation folder)\n";
        return 2;
    }
    std::vector<char> cwd(4096);
    const std::string folder = getcwd(cwd.data(), cwd.size()) ? cwd.data() : ".";
    const platform::Settings settings = platform::Settings::FromEnvironment();
    auto inst = installation::Installation::Open(settings, folder);
    if (!inst) {
        std::cerr << "kwidx: " << inst.message() << "\n";
        return 2;
    }
    if (const std::string problem = inst->RecordLengthProblem(); !problem.empty()) {
        std::cerr << "kwidx: " << problem << "\n";
        return 1;
    }
    auto report = RebuildIndex(*inst, args[0], indexkit::IndexKitOptions{settings.syncIndexes});
    if (!report) {
        std::cerr << "kwidx: " << args[0] << ": " << report.message() << "\n";
        return 2;
    }
    for (const std::string& line : report->leftOut)
        std::cout << report->indexName << ": left out " << line << "\n";
    std::cout << report->indexName << ": rebuilt from " << report->dataName << ": "
              << report->indexed << " records indexed, " << report->free.size()
              << " on the free-record list, " << report->leftOut.size() << " left out; "
              << BackupNote(*report) << "\n";
    return 0;
}

}  // namespace kw::kwidx
