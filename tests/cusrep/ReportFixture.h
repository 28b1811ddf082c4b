#pragma once
// A small installation for the report tests: a customer file, a ticket file
// and a department table on drive F, with their indexes built by the real
// index kit, and a customer report session on it with a fixed clock, a
// scripted keyboard, a recording display and the printer output in a file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cusrep/CusrepSession.h"
#include "data/CustomerRecord.h"
#include "data/IndexKit.h"
#include "data/ItemList.h"
#include "data/TicketKeys.h"
#include "data/TicketRecord.h"
#include "platform/BlockFile.h"
#include "screen/ScreenFixture.h"
#include "support/TempDir.h"

namespace kw::cusrep::testing {

constexpr int kTicketRecordLength = 256;
constexpr int kDepartmentRecordLength = 32;
constexpr const char* kCustomerData = "F:KWC1.DAT";
constexpr const char* kTicketData = "F:KWR1.DAT";

// A customer as a new record has it, with the given code, name, type and city.
inline data::CustomerRecord MakeCustomer(const std::string& code, const std::string& lastName,
                                         const std::string& type, const std::string& city = "") {
    data::CustomerRecord c;
    data::ClearCustomer(c, "12/22/86", "7");
    c.Code = code;
    c.LastName = lastName;
    c.CustomerType = type;
    c.City = city;
    return c;
}

// A ticket of a kind for a customer code; dates MMDDYY, amounts as texts.
inline data::TicketRecord MakeTicket(int kind, const std::string& code, const std::string& number,
                                     int department, const std::string& dropIn,
                                     const std::string& second, const std::string& completion,
                                     int pieces, const std::string& amount) {
    data::TicketRecord t;
    t.Kind = static_cast<int16_t>(kind);
    t.Code = code;
    t.TicketNumber = number;
    t.Department = static_cast<int16_t>(department);
    t.DropInDate = dropIn + "0830";
    if (kind == data::kTicketDropIn) {
        t.DueDate = second;
    } else {
        t.PickUpDate = second + "1715";
    }
    t.CompletionDate = completion;
    t.AmountPart1 = data::DecimalReal::FromText(amount);
    t.Items[0].Pieces = static_cast<int16_t>(pieces);
    return t;
}

// One installation and a session on it.
// The data files of an installation in a directory: a customer file with its
// two-key index, a ticket file with its three-key index and a department
// table, named as in FileTableEntries().
class InstallationFiles {
  public:
    explicit InstallationFiles(const test::TempDir& dir)
        : dir_(dir), fs_({{'F', dir.Path()}}, dir.Path()), kit_(fs_, locks_) {
        Kit("C\\" + Name("KWC1.IDX") + "\\10\\2\\A\\1");
        Kit("K\\1");
        Kit("C\\" + Name("KWR1.IDX") + "\\22\\3\\A\\2");
        Kit("K\\2");
        WriteDepartments({"DRY CLEAN", "LAUNDRY", "ALTERATIONS"});
        dir_.Write("KWC1.DAT", "");
        dir_.Write("KWR1.DAT", "");
    }

    // Appends a customer to the data file and its keys to the index.
    void AddCustomer(const data::CustomerRecord& c) {
        std::string record;
        data::PackCustomer(c, record);
        customerRecords_ += record.substr(0, data::kCustomerRecordLength);
        dir_.Write("KWC1.DAT", customerRecords_);
        Kit("O\\" + Name("KWC1.IDX") + "\\1");
        Kit("I\\1\\" + data::JustifiedText(c.Code, 10, false) + "\\" +
            data::JustifiedText(c.LastName, 10, false));
        Kit("K\\1");
    }

    // Appends a ticket to the ticket file and its three keys to the index.
    void AddTicket(const data::TicketRecord& t) {
        std::string record;
        data::PackTicketFields(t, record);
        record.resize(kTicketRecordLength, ' ');
        ticketRecords_ += record;
        dir_.Write("KWR1.DAT", ticketRecords_);
        Kit("O\\" + Name("KWR1.IDX") + "\\2");
        Kit("I\\2\\" + data::TicketKey1(t, 87) + "\\" + data::TicketKey2(t) + "\\" +
            data::TicketKey3(t, "CLERK"));
        Kit("K\\2");
    }

    // Entries 1 (customers), 2 (tickets) and 13 (departments) of a file table
    // on the given drive.
    static void FileTableEntries(data::FileTable& table, const std::string& drive) {
        SetEntry(table, 1, drive, "248", "KWC1.DAT", "2");
        SetEntry(table, 2, drive, std::to_string(kTicketRecordLength), "KWR1.DAT", "3");
        SetEntry(table, 13, drive, std::to_string(kDepartmentRecordLength), "KWP1.DAT", "0");
    }

  private:
    static void SetEntry(data::FileTable& table, int entry, const std::string& drive,
                         const std::string& length, const std::string& name,
                         const std::string& keys) {
        for (int column = 1; column <= 3; ++column) table.Set(column, entry, drive);
        table.Set(4, entry, length);
        table.Set(5, entry, name);
        table.Set(6, entry, keys);
    }
    static std::string Name(const std::string& file) { return "F:" + file; }
    void WriteDepartments(const std::vector<std::string>& names) {
        std::string bytes;
        for (int i = 0; i < data::kDepartments; ++i) {
            const std::string name = i < static_cast<int>(names.size()) ? names[i] : "";
            auto record = data::WriteItems({i, name}, kDepartmentRecordLength);
            ASSERT_TRUE(record.ok());
            bytes += *record;
        }
        dir_.Write("KWP1.DAT", bytes);
    }
    void Kit(std::string command) {
        int result = 0, record = 0, offset = 0;
        kit_.Command(command, result, record, offset);
        ASSERT_EQ(result, 0) << command;
    }

    const test::TempDir& dir_;
    platform::DosFileSystem fs_;
    platform::RecordLocks locks_;
    data::IndexKit kit_;
    std::string customerRecords_;
    std::string ticketRecords_;
};

// One installation on drive F and a customer report session on it, station
// " 12", printer output in PRINTER.OUT.
class ReportInstallation {
  public:
    ReportInstallation() {
        frame::ProgramEnvironment env;
        env.settings.drives = {{'F', dir.Path()}};
        env.settings.printer = dir.File("PRINTER.OUT");
        env.workingDir = dir.Path();
        env.clock = std::make_unique<screen::testing::FixedClock>(
            platform::DateTime{1986, 12, 22, 9, 5, 0});
        auto display = std::make_unique<screen::testing::RecordingDisplay>();
        auto keyScript = std::make_unique<screen::testing::ScriptedKeys>();
        display_ = display.get();
        keys = keyScript.get();
        env.display = std::move(display);
        env.keys = std::move(keyScript);
        ctx = std::make_unique<frame::ProgramContext>(std::move(env));
        session = std::make_unique<CusrepSession>(*ctx);

        ctx->screen.keyTables = screen::testing::DefaultKeyTables();
        ctx->screen.workstationNumber = " 12";
        auto& shared = ctx->shared;
        shared.TodayDate = "12/22/86";
        shared.SiteInfo[frame::kSiteBusinessName] = "Kingsway Cleaners";
        shared.SiteInfo[frame::kSiteWorkstationNumber] = " 12";
        InstallationFiles::FileTableEntries(shared.FileTable, "F");

        ReportChoices& choices = session->choices;
        choices.CustomerSelection = 3;
        choices.ReportFormat = 2;
        choices.IncludeChoice[1] = {"17", "O"};
        choices.IncludeCount = 1;
    }

    void AddCustomer(const data::CustomerRecord& c) { files.AddCustomer(c); }
    void AddTicket(const data::TicketRecord& t) { files.AddTicket(t); }

    // The printed bytes split at CR LF (the last, unterminated piece kept when not empty).
    std::vector<std::string> PrintedLines() const { return SplitLines(Printed()); }
    std::string Printed() const { return dir.Read("PRINTER.OUT"); }
    std::string KeyBar() const { return ctx->screen.video.RowText(22); }
    int Bells() const { return display_->bells; }

    static std::vector<std::string> SplitLines(const std::string& bytes) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            lines.push_back(bytes.substr(start, end - start));
        }
        if (start < bytes.size()) lines.push_back(bytes.substr(start));
        return lines;
    }

    test::TempDir dir;
    InstallationFiles files{dir};
    std::unique_ptr<frame::ProgramContext> ctx;
    std::unique_ptr<CusrepSession> session;
    screen::testing::ScriptedKeys* keys = nullptr;

  private:
    screen::testing::RecordingDisplay* display_ = nullptr;
};

// The installation as a test fixture.
class ReportFixture : public ::testing::Test, public ReportInstallation {};

}  // namespace kw::cusrep::testing
