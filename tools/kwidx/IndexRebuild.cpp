#include "tools/kwidx/IndexRebuild.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>

#include "data/IndexAccess.h"
#include "indexkit/IndexKit.h"
#include "indexkit/IndexKitBuild.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitFormat.h"
#include "indexkit/IndexKitRecovery.h"
#include "indexkit/IndexKitReplacedMark.h"
#include "indexkit/IndexKitResult.h"
#include "platform/BlockFile.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "platform/Settings.h"
#include "platform/SharedFiles.h"
#include "tools/installation/RecordKeys.h"
#include "tools/kwidx/NewIndexInPlace.h"
#include "tools/kwidx/RebuildTarget.h"

namespace kw::kwidx {
namespace {

namespace fs = std::filesystem;
using platform::Error;
using platform::Result;
using platform::Status;

constexpr char kBuildDrive = 'R';  // the index's own folder, for the steps

// The folder of the index under drive letter R.
platform::DosFileSystem FolderDrive(const std::string& folder) {
    return platform::DosFileSystem({{kBuildDrive, folder}}, folder);
}

std::string OnFolderDrive(const std::string& fileName) {
    return std::string(1, kBuildDrive) + ":" + fileName;
}

constexpr long kRecordsAtOnce = 512;

// What the records of the data file say the new index holds.
struct FiledKeys {
    std::size_t records = 0;  // the records of the data file
    // Each record's keys by key number, one after the other from its first
    // entry; kNotFiled for a record not filed.
    std::vector<indexkit::BuildEntry> entries;
    std::vector<std::size_t> firstEntry;
    static constexpr std::size_t kNotFiled = ~std::size_t{0};
};

// Reads the data file in pieces and forms the keys of every record: the
// empty records go on the report's free-record list, the live records whose
// keys cannot be formed on its list of those left out.
Result<FiledKeys> FormKeys(const installation::Installation& inst, const RebuildTarget& t,
                           RebuildReport& report) {
    if (!inst.Fs().Exists(t.dataName)) return Error{t.dataName + " does not exist"};
    platform::FileSet files(inst.Fs());
    if (auto s = files.Open(1, t.dataName, platform::FileMode::RandomRead, t.recordLength); !s)
        return Error{"cannot open " + t.dataName + ": " + s.message()};
    const long count = files.RecordCount(1);
    if (count > data::kIdxRecordLimit) return Error{t.dataName + " holds more than 32766 records"};
    FiledKeys filed;
    filed.records = static_cast<std::size_t>(count);
    filed.entries.reserve(filed.records * static_cast<std::size_t>(t.keyNumbers));
    filed.firstEntry.assign(filed.records, FiledKeys::kNotFiled);
    const auto length = static_cast<std::size_t>(t.recordLength);
    for (long first = 1; first <= count; first += kRecordsAtOnce) {
        const long wanted = std::min(kRecordsAtOnce, count - first + 1);
        auto piece = files.ReadRecords(1, first, wanted);
        if (!piece || piece->size() != static_cast<std::size_t>(wanted) * length)
            return Error{"cannot read record " + std::to_string(first) + " of " + t.dataName};
        for (long i = 0; i < wanted; ++i) {
            const std::string_view bytes =
                std::string_view(*piece).substr(static_cast<std::size_t>(i) * length, length);
            const auto n = static_cast<std::uint32_t>(first + i);
            if (t.holdsNothing(bytes)) {
                report.free.push_back(n);
                continue;
            }
            installation::FormedKeys formed = t.keysOf(bytes);
            if (!formed.ok()) {
                report.leftOut.push_back("record " + std::to_string(n) + ": " + formed.problem);
                continue;
            }
            if (formed.keys.size() != static_cast<std::size_t>(t.keyNumbers))
                return Error{"record " + std::to_string(n) + " gives the wrong number of keys"};
            filed.firstEntry[n - 1] = filed.entries.size();
            for (std::size_t k = 0; k < formed.keys.size(); ++k)
                filed.entries.push_back({static_cast<int>(k) + 1, std::move(formed.keys[k]), n});
            ++report.indexed;
        }
    }
    return filed;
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

// Builds the new index into the temporary files, bottom-up: every filed
// key under its record's number, the empty records on the free-record list
// with the lowest on top (handed out first). Numbers up to the old index's
// highest stay handed out; a live record whose keys cannot be formed is left
// out and never handed out again.
Status Build(const RebuildTarget& t, const FiledKeys& filed, long oldHighest,
             const std::string& tempNode, const std::string& tempMap,
             const indexkit::IndexKitOptions& options, const RebuildReport& report) {
    indexkit::IndexBuildSpec shape;
    shape.keyLength = t.keyLength;
    shape.keyNumbers = t.keyNumbers;
    shape.keyType = 'A';
    shape.highestRecord =
        static_cast<std::uint32_t>(std::max<long>(static_cast<long>(filed.records), oldHighest));
    shape.freeRecords.assign(report.free.rbegin(), report.free.rend());
    if (int r = indexkit::BuildIndex(tempNode, tempMap, shape, filed.entries, options)) {
        for (const std::string& temp : {tempNode, tempMap})
            if (platform::IsSymbolicLink(temp))
                return Status::Fail(platform::LinkRefusal(fs::path(temp).filename().string()));
        return Status::Fail("cannot write the new index " + fs::path(tempNode).filename().string() +
                            " (index code " + std::to_string(r) + ")");
    }
    return Status::Ok();
}

// The new index is sound, every key is the key filed for the record it
// points at, and the free-record list is exactly the empty records.
Status Verify(const RebuildTarget& t, const FiledKeys& filed, const std::string& node,
              const std::string& map, const RebuildReport& report) {
    const indexkit::IndexCheckReport check = indexkit::CheckIndex(node, map);
    if (!check.Sound())
        return Status::Fail("the new index is not sound: " + check.problems.front());
    if (check.entries.size() != static_cast<std::size_t>(report.indexed * t.keyNumbers))
        return Status::Fail("the new index holds " + std::to_string(check.entries.size()) +
                            " entries, not " + std::to_string(report.indexed * t.keyNumbers));
    for (const indexkit::IndexEntry& e : check.entries) {
        if (e.record < 1 || e.record > filed.records)
            return Status::Fail("a new key points beyond the data file");
        const std::size_t first = filed.firstEntry[e.record - 1];
        if (first == FiledKeys::kNotFiled ||
            filed.entries[first + static_cast<std::size_t>(e.keyNo - 1)].key != e.key)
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
    auto filed = FormKeys(inst, t, report);
    if (!filed) return Error{filed.message()};
    // A link planted at a temporary name is left for the shop to see.
    auto discardTemp = [&] {
        for (const std::string& temp : {tempNode, tempMap})
            if (!platform::IsSymbolicLink(temp)) std::remove(temp.c_str());
    };
    if (auto s = Build(t, *filed, OldHighestRecord(mapPath), tempNode, tempMap, kitOptions, report);
        !s) {
        discardTemp();
        return Error{s.message()};
    }
    if (auto s = Verify(t, *filed, tempNode, tempMap, report); !s) {
        discardTemp();
        return Error{s.message() + "; the old index is left as it was"};
    }
    // No journal of the old files is ever applied to the new ones.
    if (auto s = indexkit::ForgetJournal(nodePath, mapPath, kitOptions.sync); !s) {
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
    // The workstations holding the old index learn of the swap from its
    // header at their next command; a swap that did not start clears it.
    const bool marked = static_cast<bool>(indexkit::MarkReplaced(mapPath, true));
    const platform::FileStepsRun run =
        platform::RunFileSteps(FolderDrive(folder), NewIndexInPlaceSteps(names, kitOptions.sync));
    if (marked && run.done == 0) (void)indexkit::MarkReplaced(mapPath, false);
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
