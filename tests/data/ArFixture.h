#pragma once
// A small installation for the A/R tests: drive F on a temporary directory,
// a file table naming the A/R files there, the files, the network requests,
// the index kit and a scripted screen.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/ArRecords.h"
#include "data/FileTable.h"
#include "data/IndexAccess.h"
#include "data/Network.h"
#include "indexkit/IndexKit.h"
#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "screen/ScreenFixture.h"
#include "support/TempDir.h"

namespace kw::data::testing {

class ArFixture {
  public:
    ArFixture() {
        fs = std::make_unique<platform::DosFileSystem>(
            std::map<char, std::string>{{'F', dir.Path()}}, dir.Path());
        files = std::make_unique<platform::FileSet>(*fs);
        net = std::make_unique<data::Network>(std::nullopt, *fs, *files, locks, fx.s.video);
        kit = std::make_unique<indexkit::IndexKit>(*fs, locks);
        port = std::make_unique<data::IndexKitAdapter<indexkit::IndexKit>>(*kit);
        index = std::make_unique<data::IndexAccess>(vars, *port, fx.s, *net, *files);
        ar = std::make_unique<ArRecords>(fx.s, *files, table, *net);
        Entry(8, "KWA1.DAT", 128);
        table.Set(6, 8, "1");  // the item file has an index of one key
        Entry(14, "KWA4.DAT", 128);
        Entry(15, "KWA5.DAT", 128);
        Entry(16, "KWA2.DAT", 128);
        Entry(17, "KWA7.DAT", 256);
        Entry(19, "KWS1.DAT", 128);
    }
    ~ArFixture() { files->CloseAll(); }

    void Entry(int entry, const std::string& name, int length) {
        table.Set(1, entry, "F");
        table.Set(2, entry, "F");
        table.Set(3, entry, "F");
        table.Set(4, entry, std::to_string(length));
        table.Set(5, entry, name);
    }
    // Writes the given records as records 1, 2, ... of a file of the table.
    void WriteFile(int entry, const std::vector<std::string>& records) {
        data::FilePaths paths;
        data::PrepareFileNames(table, entry, paths);
        ASSERT_TRUE(
            files->Open(19, paths.DataPath, platform::FileMode::Random, paths.RecordLength));
        for (std::size_t i = 0; i < records.size(); ++i)
            ASSERT_TRUE(files->WriteRecord(19, static_cast<long>(i + 1), records[i]));
        files->Close(19);
    }

    // The message line (row 25) of the last screen shown, as it stood while a
    // message waited for Esc.
    std::string MessageLineShown() const {
        if (fx.display.presented.empty()) return "";
        std::string row;
        for (int col = 0; col < 80; ++col)
            row += static_cast<char>(fx.display.presented.back().cells[(24 * 80 + col) * 2]);
        return row;
    }

    screen::testing::ScreenFixture fx;
    test::TempDir dir;
    std::unique_ptr<platform::DosFileSystem> fs;
    std::unique_ptr<platform::FileSet> files;
    platform::RecordLocks locks{std::chrono::milliseconds(100)};
    std::unique_ptr<data::Network> net;
    std::unique_ptr<indexkit::IndexKit> kit;
    std::unique_ptr<data::IndexKitAdapter<indexkit::IndexKit>> port;
    data::IndexVariables vars;
    std::unique_ptr<data::IndexAccess> index;
    data::FileTable table;
    std::unique_ptr<ArRecords> ar;
};

}  // namespace kw::data::testing
