#pragma once
// The parts of a test installation the program tests share: index-kit
// commands on its files, the customer file with its two-key index, the
// department table and file-table entries, a program environment on it with
// a fixed clock (recording display and scripted keys, or a display keeping
// every snapshot and a key script), and the printer output split into lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ItemList.h"
#include "data/CustomerRecord.h"
#include "data/DepartmentNames.h"
#include "data/FileTable.h"
#include "data/TicketRecord.h"
#include "frame/ProgramContext.h"
#include "indexkit/IndexKit.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/DosFileSystem.h"
#include "platform/KeySource.h"
#include "platform/RecordLocks.h"
#include "screen/ScreenFixture.h"
#include "screen/Video.h"
#include "support/TempDir.h"

namespace kw::test {

// The index kit on the files of an installation in a directory, with the
// given drive letters mapped to it; every command must succeed.
class InstallationKit {
  public:
    explicit InstallationKit(const TempDir& dir, const std::vector<char>& drives = {})
        : fs_(DriveMap(dir, drives), dir.Path()), kit_(fs_, locks_) {}

    void Command(std::string command) {
        int result = 0, record = 0, offset = 0;
        kit_.Command(command, result, record, offset);
        ASSERT_EQ(result, 0) << command;
    }
    indexkit::IndexKit& Kit() { return kit_; }

  private:
    static std::map<char, std::string> DriveMap(const TempDir& dir,
                                                const std::vector<char>& drives) {
        std::map<char, std::string> map;
        for (char drive : drives) map[drive] = dir.Path();
        return map;
    }

    platform::DosFileSystem fs_;
    platform::RecordLocks locks_;
    indexkit::IndexKit kit_;
};

// The customer file KWC1.DAT of an installation and its two-key index
// (index file 1, named as given: "F:KWC1.IDX" or "KWC1.IDX"), made empty.
class CustomerFileWriter {
  public:
    CustomerFileWriter(const TempDir& dir, InstallationKit& kit, std::string indexName)
        : dir_(dir), kit_(kit), indexName_(std::move(indexName)) {
        kit_.Command("C\\" + indexName_ + "\\10\\2\\A\\1");
        kit_.Command("K\\1");
        dir_.Write("KWC1.DAT", "");
    }

    // Appends a customer to the data file, filed under its code and the
    // second key given; returns its record number.
    int Add(const data::CustomerRecord& c, const std::string& secondKey) {
        std::string record;
        data::PackCustomer(c, record);
        records_ += record.substr(0, data::kCustomerRecordLength);
        dir_.Write("KWC1.DAT", records_);
        kit_.Command("O\\" + indexName_ + "\\1");
        kit_.Command("I\\1\\" + data::JustifiedText(c.Code, 10, false) + "\\" + secondKey);
        kit_.Command("K\\1");
        return static_cast<int>(records_.size() / data::kCustomerRecordLength);
    }

  private:
    const TempDir& dir_;
    InstallationKit& kit_;
    std::string indexName_;
    std::string records_;
};

// The department table KWP1.DAT: record i holds department i's name (names[i]
// or blank), records of recordLength bytes.
inline void WriteDepartments(const TempDir& dir, const std::vector<std::string>& names,
                             int recordLength) {
    std::string bytes;
    for (int i = 0; i < data::kDepartments; ++i) {
        const std::string name = i < static_cast<int>(names.size()) ? names[i] : "";
        auto record = base::WriteItems({i, name}, recordLength);
        ASSERT_TRUE(record.ok());
        bytes += *record;
    }
    dir.Write("KWP1.DAT", bytes);
}

// One file-table entry: the drive in columns 1-3, then length, name and keys.
inline void SetFileEntry(data::FileTable& table, int entry, const std::string& drive,
                         const std::string& length, const std::string& name,
                         const std::string& keys) {
    for (int column = 1; column <= 3; ++column) table.Set(column, entry, drive);
    table.Set(4, entry, length);
    table.Set(5, entry, name);
    table.Set(6, entry, keys);
}

// Printed bytes split at CR LF (the last, unterminated piece kept when not empty).
inline std::vector<std::string> SplitPrinterLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// A program context on the installation in dir (drive F mapped to it, the
// printer output in PRINTER.OUT), with a fixed clock, a recording display
// and scripted keys, the default key tables, station " 12", today's date and
// the business name "Kingsway Cleaners".
struct RecordedProgram {
    RecordedProgram(const TempDir& dir, const platform::DateTime& now, const std::string& today) {
        frame::ProgramEnvironment env;
        env.settings.drives = {{'F', dir.Path()}};
        env.settings.printer = dir.File("PRINTER.OUT");
        env.workingDir = dir.Path();
        env.clock = std::make_unique<screen::testing::FixedClock>(now);
        auto recording = std::make_unique<screen::testing::RecordingDisplay>();
        auto keyScript = std::make_unique<screen::testing::ScriptedKeys>();
        display = recording.get();
        keys = keyScript.get();
        env.display = std::move(recording);
        env.keys = std::move(keyScript);
        ctx = std::make_unique<frame::ProgramContext>(std::move(env));

        ctx->screen.keyTables = screen::testing::DefaultKeyTables();
        ctx->screen.workstationNumber = " 12";
        ctx->shared.TodayDate = today;
        ctx->shared.SiteInfo[frame::kSiteBusinessName] = "Kingsway Cleaners";
        ctx->shared.SiteInfo[frame::kSiteWorkstationNumber] = " 12";
    }

    std::unique_ptr<frame::ProgramContext> ctx;
    screen::testing::RecordingDisplay* display = nullptr;
    screen::testing::ScriptedKeys* keys = nullptr;
};

// One recorded page: the cells, the cursor and the bells rung since the
// previous snapshot.
struct Snap {
    platform::ScreenImage image;
    int bells = 0;

    std::uint8_t Char(int row, int col) const {
        return image
            .cells[static_cast<std::size_t>(((row - 1) * platform::kScreenCols + col - 1) * 2)];
    }
    std::uint8_t AttrByte(int row, int col) const {
        return image
            .cells[static_cast<std::size_t>(((row - 1) * platform::kScreenCols + col - 1) * 2 + 1)];
    }
    // The attribute code 0-9 of a cell, -1 for a byte outside the table.
    int Attr(int row, int col) const {
        for (int code = 0; code <= 9; ++code) {
            if (screen::AttributeByte(code) == AttrByte(row, col)) return code;
        }
        return -1;
    }
    // The 80 character bytes of a row.
    std::string Row(int row) const {
        std::string text;
        for (int col = 1; col <= platform::kScreenCols; ++col)
            text += static_cast<char>(Char(row, col));
        return text;
    }
    std::string Text(int row, int col, int count) const {
        return Row(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(count));
    }
    // The text at (row, col) as long as `like`, to compare with it.
    std::string At(int row, int col, const std::string& like) const {
        return Text(row, col, static_cast<int>(like.size()));
    }
    // count cells from (row, col) all in attribute code attr.
    bool AttrsAre(int row, int col, int count, int attr) const {
        for (int c = col; c < col + count; ++c) {
            if (Attr(row, c) != attr) return false;
        }
        return true;
    }
    bool RowBlank(int row) const { return Row(row).find_first_not_of(' ') == std::string::npos; }
};

// A display that shows nothing and keeps every snapshot in memory.
class SnapDisplay : public platform::Display {
  public:
    explicit SnapDisplay(std::vector<Snap>& snaps) : snaps_(snaps) {}
    void Present(const platform::ScreenImage&) override {}
    void Bell() override { ++bells_; }
    void Snapshot(const platform::ScreenImage& image) override {
        snaps_.push_back({image, bells_});
        bells_ = 0;
    }
    void Restore() override {}

  private:
    std::vector<Snap>& snaps_;
    int bells_ = 0;
};

// A program environment on the installation in dir (its current drive), with
// a fixed clock, a display keeping every snapshot in snaps and keys from the
// script.
inline frame::ProgramEnvironment SnapEnvironment(const TempDir& dir, const platform::DateTime& now,
                                                 std::vector<Snap>& snaps,
                                                 const std::string& script) {
    frame::ProgramEnvironment env;
    env.workingDir = dir.Path();
    env.clock = platform::MakeFixedClock(now);
    env.display = std::make_unique<SnapDisplay>(snaps);
    env.keys = platform::MakeScriptKeySource(script);
    return env;
}

}  // namespace kw::test
