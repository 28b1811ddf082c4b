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
#include "data/TicketKeys.h"
#include "data/TicketRecord.h"
#include "support/TempDir.h"
#include "support/TestInstallation.h"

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
    t.AmountPart1 = base::DecimalReal::FromText(amount);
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
        : dir_(dir), kit_(dir, {'F'}), customers_(dir, kit_, Name("KWC1.IDX")) {
        Kit("C\\" + Name("KWR1.IDX") + "\\22\\3\\A\\2");
        Kit("K\\2");
        test::WriteDepartments(dir_, {"DRY CLEAN", "LAUNDRY", "ALTERATIONS"},
                               kDepartmentRecordLength);
        dir_.Write("KWR1.DAT", "");
    }

    // Appends a customer to the data file and its keys to the index.
    void AddCustomer(const data::CustomerRecord& c) {
        customers_.Add(c, data::JustifiedText(c.LastName, 10, false));
    }

    // Appends a ticket to the ticket file and its three keys to the index;
    // key2Tail is put after the 17 characters of key 2 (the index's keys have 22).
    void AddTicket(const data::TicketRecord& t, const std::string& key2Tail = "") {
        std::string record;
        data::PackTicketFields(t, record);
        record.resize(kTicketRecordLength, ' ');
        ticketRecords_ += record;
        dir_.Write("KWR1.DAT", ticketRecords_);
        Kit("O\\" + Name("KWR1.IDX") + "\\2");
        Kit("I\\2\\" + data::TicketKey1(t, 87) + "\\" + data::TicketKey2(t) + key2Tail + "\\" +
            data::TicketKey3(t, "CLERK"));
        Kit("K\\2");
    }

    // Entries 1 (customers), 2 (tickets) and 13 (departments) of a file table
    // on the given drive.
    static void FileTableEntries(data::FileTable& table, const std::string& drive) {
        test::SetFileEntry(table, 1, drive, "248", "KWC1.DAT", "2");
        test::SetFileEntry(table, 2, drive, std::to_string(kTicketRecordLength), "KWR1.DAT", "3");
        test::SetFileEntry(table, 13, drive, std::to_string(kDepartmentRecordLength), "KWP1.DAT",
                           "0");
    }

  private:
    static std::string Name(const std::string& file) { return "F:" + file; }
    void Kit(std::string command) { kit_.Command(std::move(command)); }

    const test::TempDir& dir_;
    test::InstallationKit kit_;
    test::CustomerFileWriter customers_;
    std::string ticketRecords_;
};

// One installation on drive F and a customer report session on it, station
// " 12", printer output in PRINTER.OUT.
class ReportInstallation {
  public:
    ReportInstallation()
        : ctx(std::move(program_.ctx)),
          session(std::make_unique<CusrepSession>(*ctx)),
          keys(program_.keys) {
        InstallationFiles::FileTableEntries(ctx->shared.FileTable, "F");

        ReportChoices& choices = session->choices;
        choices.CustomerSelection = 3;
        choices.ReportFormat = 2;
        choices.IncludeChoice[1] = {"17", "O"};
        choices.IncludeCount = 1;
    }

    void AddCustomer(const data::CustomerRecord& c) { files.AddCustomer(c); }
    void AddTicket(const data::TicketRecord& t, const std::string& key2Tail = "") {
        files.AddTicket(t, key2Tail);
    }

    // The printed bytes split at CR LF (the last, unterminated piece kept when not empty).
    std::vector<std::string> PrintedLines() const { return SplitLines(Printed()); }
    std::string Printed() const { return dir.Read("PRINTER.OUT"); }
    std::string KeyBar() const { return ctx->screen.video.RowText(22); }
    int Bells() const { return program_.display->bells; }

    static std::vector<std::string> SplitLines(const std::string& bytes) {
        return test::SplitPrinterLines(bytes);
    }

    test::TempDir dir;
    InstallationFiles files{dir};

  private:
    test::RecordedProgram program_{dir, platform::DateTime{1986, 12, 22, 9, 5, 0}, "12/22/86"};

  public:
    std::unique_ptr<frame::ProgramContext> ctx;
    std::unique_ptr<CusrepSession> session;
    screen::testing::ScriptedKeys* keys = nullptr;
};

// The installation as a test fixture.
class ReportFixture : public ::testing::Test, public ReportInstallation {};

}  // namespace kw::cusrep::testing
