/*
 * Checks at start-up that this account and this station can work on the installation's data beside
 * other workstations. CheckLockFolders looks at the lock folders of the data, CheckWorkFolder at
 * the folder for sort results, and TakeStationLock claims the station number. All three get their
 * paths from the shared file table through PrepareFileNames, so that table must be filled before
 * they are called, and the workstation number must be set before TakeStationLock. Each returns
 * quietly when things are in order and otherwise throws ProgramEnd through RefuseStartup.
 */
#include "frame/SharedInstallation.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CustomerFile.h"
#include "data/FileTable.h"
#include "platform/EarlierVersionLocks.h"
#include "platform/FolderAccess.h"
#include "platform/LockFolderCheck.h"
#include "platform/ProgramEnd.h"

namespace kw::frame {
namespace {

constexpr int kFileTableEntries = 20;
constexpr int kMessageRow = 10;
constexpr std::size_t kScreenWidth = 80;

// The folder of a DOS name's file; empty when the name names no file.
std::string FolderOf(const platform::DosFileSystem& fs, const std::string& dosName) {
    const std::string path = fs.Resolve(dosName);
    if (path.empty()) return {};
    // Normalised as text, so that "a/./b" and "a/b" count as one folder in LockedDataFolders.
    // Symbolic links are not followed: a folder reached by two names is listed twice.
    return std::filesystem::path(path).parent_path().lexically_normal().string();
}

// Words wrapped onto rows of the screen's width.
std::vector<std::string> Wrapped(const std::string& text) {
    // One empty row to start with keeps rows.back() valid for the first word; an empty text gives
    // one blank row.
    std::vector<std::string> rows(1);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        // A word of 200 characters fills two rows of 80 and leaves 40 on a third, where the next
        // words carry on. A word of exactly 80 is not cut.
        while (word.size() > kScreenWidth) {  // a long path is cut where the row ends
            if (!rows.back().empty()) rows.emplace_back();
            rows.back() = word.substr(0, kScreenWidth);
            word.erase(0, kScreenWidth);
            rows.emplace_back();
        }
        // The 1 is the space before the word. On a row of 75 a word of 4 still fits (75 + 1 + 4 =
        // 80), while a word of 5 would need 81 and starts a new row.
        const std::size_t wanted = rows.back().size() + (rows.back().empty() ? 0 : 1) + word.size();
        if (wanted > kScreenWidth) rows.emplace_back();
        if (!rows.back().empty()) rows.back() += ' ';
        rows.back() += word;
    }
    return rows;
}

// A refused start-up: the screen blanked, the message on it, status 1 (the
// message also goes to standard error, where it outlives the screen).
[[noreturn]] void RefuseStartup(ProgramContext& ctx, const std::string& problem,
                                const std::string& remedy) {
    auto& video = ctx.screen.video;
    video.ClearToEnd(1, 1);
    int row = kMessageRow;
    // The extra step of the row after each text leaves a blank line: a problem of two rows takes
    // 10 and 11, and the remedy starts on 13.
    for (const std::string& text : {problem, remedy}) {
        for (const std::string& line : Wrapped(text)) video.WriteText(row++, 1, line);
        ++row;
    }
    throw platform::ProgramEnd{platform::kExitFatal, problem + "\n" + remedy, {}};
}

// The folders whose lock folders the start-up checks.
std::vector<std::string> LockedDataFolders(ProgramContext& ctx) {
    const auto& table = ctx.shared.FileTable;
    std::vector<std::string> folders;
    auto add = [&](const std::string& folder) {
        std::error_code ec;
        // With the error code passed in, a folder that cannot be examined counts as no directory
        // and is left out instead of raising an exception.
        if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return;
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    data::FilePaths paths;
    data::PrepareFileNames(table, data::kCustomerFileEntry, paths);
    // The customer file's folder is added even when the file itself does not exist; the files of
    // the loop below count only when they do.
    add(FolderOf(ctx.fs, paths.DataPath));
    for (int entry = 1; entry <= kFileTableEntries; ++entry) {
        data::PrepareFileNames(table, entry, paths);
        if (paths.RecordLength <= 0) continue;
        if (ctx.fs.Exists(paths.DataPath)) add(FolderOf(ctx.fs, paths.DataPath));
        // An index may lie in another folder than its data file, so it is looked up on its own;
        // add drops the folder if it is listed already.
        if (!paths.IndexPath.empty() && ctx.fs.Exists(paths.IndexPath))
            add(FolderOf(ctx.fs, paths.IndexPath));
    }
    return folders;
}

}  // namespace

void CheckLockFolders(ProgramContext& ctx) {
    for (const std::string& folder : LockedDataFolders(ctx)) {
        // The first folder that fails ends the start-up, so the operator is told of one problem at
        // a time.
        if (platform::Status usable = platform::CheckLockFolder(folder); !usable) {
            RefuseStartup(ctx, usable.message() + " for this account.",
                          "Every account of the shop's group needs read and write permission on "
                          "the lock folder and its files (see README, shared installation).");
        }
        // A program of an earlier version keeps its locks where this one
        // does not look for them, nor it for this one's: the two would write
        // over each other.
        if (auto earlier = platform::FindEarlierVersionLock(platform::LockFolderOf(folder))) {
            // The lock does not always yield a station number; without one the message says "A
            // workstation".
            const std::string who =
                earlier->station ? "Station " + std::to_string(*earlier->station) : "A workstation";
            RefuseStartup(ctx,
                          who +
                              " is running an earlier version of the programs on this "
                              "installation (it holds a lock in " +
                              earlier->file + ").",
                          "Every workstation must run the same version: end the programs of the "
                          "earlier version and start this version there.");
        }
    }
}

void CheckWorkFolder(ProgramContext& ctx) {
    data::FilePaths paths;
    data::PrepareFileNames(ctx.shared.FileTable, data::kCustomerFileEntry, paths);
    // The drive is taken from the first two characters, as in "C:"; a shorter path has none to
    // take, and the check is skipped.
    if (paths.DataPath.size() < 2) return;
    // The work files lie on the customer file's drive.
    const std::string folder = FolderOf(ctx.fs, paths.DataPath.substr(0, 2) + "TSC1");
    if (folder.empty()) return;
    if (const std::string why = platform::WhyNoFilesIn(folder); !why.empty()) {
        RefuseStartup(ctx,
                      "The work folder " + folder + " " + why +
                          " for this account: the sort results of the runs (TSC1, TSAC1) "
                          "cannot be made there.",
                      "Every account of the shop's group needs write and search permission on "
                      "the folder of the customer file (see README, shared installation).");
    }
}

void TakeStationLock(ProgramContext& ctx) {
    data::FilePaths paths;
    data::PrepareFileNames(ctx.shared.FileTable, data::kCustomerFileEntry, paths);
    std::string folder = FolderOf(ctx.fs, paths.DataPath);
    std::error_code ec;
    // Without an existing folder for the customer file, the lock goes under the working directory,
    // so that a station number is still claimed.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        folder = ctx.fs.WorkingDirectory();
    const long station = data::NumericValueOf(ctx.shared.WorkstationNumber());
    std::string failure;
    // Each case returns or ends in RefuseStartup, which throws, so control never runs on into the
    // next case.
    switch (
        ctx.stationLock.Take(platform::LockFolderOf(folder), static_cast<int>(station), &failure)) {
        case platform::StationLock::Outcome::Held:
            return;
        case platform::StationLock::Outcome::InUse: {
            // The problem is the same either way; whether Kw5.Mas exists decides only which remedy
            // is shown.
            const std::string problem =
                "Station " + std::to_string(station) +
                " is in use by another program running on this installation.";
            // A single-workstation installation never asks for the number.
            if (ctx.fs.Exists("Kw5.Mas"))
                RefuseStartup(ctx, problem,
                              "This installation is for one workstation (Kw5.Mas): end the other "
                              "program first, or remove Kw5.Mas and set KW_STATION on each.");
            RefuseStartup(ctx, problem,
                          "Give every workstation its own station number: set KW_STATION to it "
                          "(1 to 20) before starting, e.g. KW_STATION=2.");
        }
        case platform::StationLock::Outcome::Failed:
            RefuseStartup(ctx, failure + ".",
                          "The station lock cannot be taken, so the station number cannot be "
                          "kept for this workstation alone.");
    }
}

}  // namespace kw::frame
