#pragma once
// A small installation for the statement tests: a customer file and an A/R
// item file with their indexes built by the real index kit, the terms and
// message tables, the department table and the statement settings on drive
// F, and a statement session on it with a fixed clock, a scripted keyboard,
// a recording display and the printer output in a file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ArItem.h"
#include "data/ArMessage.h"
#include "data/ArTerms.h"
#include "data/CustomerRecord.h"
#include "data/StatementSettings.h"
#include "data/TicketRecord.h"
#include "print/PrinterControl.h"
#include "stmprt/StatementPitch.h"
#include "stmprt/StatementPrinter.h"
#include "stmprt/StatementSession.h"
#include "support/TempDir.h"
#include "support/TestInstallation.h"

namespace kw::stmprt::testing {

constexpr int kItemRecordLength = 128;
constexpr int kTermsRecordLength = 64;
constexpr int kMessageRecordLength = 128;
constexpr int kDepartmentRecordLength = 32;

// An account customer as a new record has it, with a code and a name.
inline data::CustomerRecord AccountCustomer(const std::string& code, const std::string& last,
                                            const std::string& first) {
    data::CustomerRecord c;
    data::ClearCustomer(c, "01/31/95", "7");
    c.Code = code;
    c.LastName = last;
    c.FirstName = first;
    c.CustomerType = "A";
    return c;
}

// An A/R entry: kind, date MMDDYY, ticket, department, pieces, amount as text.
inline data::ItemRecord Entry(const std::string& type, const std::string& date,
                              const std::string& ticket, int department, int pieces,
                              const std::string& amount) {
    data::ItemRecord item;
    data::InitItemRecord(item);
    item.ItemType = type;
    item.ItemDate = date;
    item.ItemTicket = ticket;
    item.ItemDepartment = static_cast<std::int16_t>(department);
    item.ItemPieces = static_cast<std::int16_t>(pieces);
    item.ItemAmount = base::DecimalReal::FromText(amount);
    return item;
}

// One installation on drive F and a statement session on it, station " 12",
// printer type 8 (underline ESC "-1" / ESC "-0", 12 pitch ESC ":"), printer
// output in PRINTER.OUT.
class StatementInstallation {
  public:
    explicit StatementInstallation(int printerType = 8)
        : program_(dir, platform::DateTime{1995, 1, 31, 14, 5, 0}, "01/31/95"),
          ctx(std::move(program_.ctx)),
          session(std::make_unique<StatementSession>(*ctx)),
          keys(program_.keys) {
        Kit("C\\F:KWA1.IDX\\20\\1\\A\\2");
        Kit("K\\2");
        dir.Write("KWA1.DAT", "");
        test::WriteDepartments(dir, {"DRY CLEAN", " LAUNDRY", "ALTERATIONS"},
                               kDepartmentRecordLength);
        SetTerms({});
        SetMessages({});

        auto& shared = ctx->shared;
        shared.SiteInfo[frame::kSiteAddress1] = "100 Main Street";
        shared.SiteInfo[frame::kSiteAddress2] = "Suite 4";
        shared.SiteInfo[frame::kSiteCityLine] = "Springfield  MA    01101";
        shared.PrinterType = printerType;
        print::SelectPrinter(ctx->printerStrings, printerType);
        FileTableEntries(shared.FileTable);

        // The settings of a run on plain paper, 12 pitch.
        data::StatementSettings& settings = session->settings;
        settings.StmtNumbers[2] = 1;
        settings.StmtTexts[2] = "2";
        settings.StmtTexts[5] = "YOUR ACCOUNT IS PAST DUE";
        settings.StmtTexts[6] = "Finance charges this period:";
        settings.StmtTexts[7] = "General message one";
        settings.StmtTexts[8] = "General message two";
        settings.StmtTexts[9] = "General message three";
        settings.StmtTexts[10] = "18";
        settings.PrintPitch = PitchFor(settings.StmtTexts[2], ctx->printerStrings);
        RunSettings& run = session->run;
        run.StatementDate = "01/31/95";
        run.NextBillDate = "02/28/95";
        session->runState.EveryoneRun = true;
        session->departmentNames[1] = "DRY CLEAN";
        session->departmentNames[2] = " LAUNDRY";
        session->departmentNames[3] = "ALTERATIONS";
    }

    ~StatementInstallation() {
        if (session) ctx->files.CloseAll();
    }

    // Appends a customer to the data file and its keys to the index; returns
    // its record number.
    int AddCustomer(const data::CustomerRecord& c) {
        return customers_.Add(c, data::JustifiedText(c.LastName, 10, false));
    }

    // Appends an item of a customer to the item file, filed under key 1 made
    // of the code, a kind (the item's type unless given) and the number.
    void AddItem(const std::string& customerCode, const std::string& number,
                 const data::ItemRecord& item, const std::string& keyKind = "") {
        auto encoded = data::EncodeItemRecord(item);
        ASSERT_TRUE(encoded.ok());
        ASSERT_LE(encoded->size(), static_cast<std::size_t>(kItemRecordLength));
        std::string record = *encoded;
        record.resize(kItemRecordLength, ' ');
        itemRecords_ += record;
        dir.Write("KWA1.DAT", itemRecords_);
        std::string code = customerCode, kind = keyKind.empty() ? item.ItemType : keyKind,
                    n = number, key;
        data::MakeItemKey(code, kind, n, key);
        Kit("O\\F:KWA1.IDX\\2");
        Kit("I\\2\\" + key);
        Kit("K\\2");
    }

    // The terms table: record i + 1 is terms[i].
    void SetTerms(const std::vector<data::TermsRecord>& terms) {
        std::string bytes;
        for (const data::TermsRecord& t : terms)
            bytes += Padded(EncodeTermsRecord(t), kTermsRecordLength);
        dir.Write("KWA2.DAT", bytes);
    }
    // The statement message table: record i + 1 is messages[i].
    void SetMessages(const std::vector<data::MessageRecord>& messages) {
        std::string bytes;
        for (const data::MessageRecord& m : messages)
            bytes += Padded(EncodeMessageRecord(m), kMessageRecordLength);
        dir.Write("KWA7.DAT", bytes);
    }
    // The stored statement settings file (entry 19).
    void WriteSettings(const data::StatementSettings& settings) {
        auto text = data::EncodeStatementSettings(settings);
        ASSERT_TRUE(text.ok());
        dir.Write("KWS1.DAT", *text);
    }

    // Opens the customer file and the item file with its index, as a run does.
    void OpenFiles() {
        data::PrepareFileNames(ctx->shared.FileTable, data::kItemFileEntry, session->data.paths);
        session->data.index.OpenIndexedFile(data::kItemFileNo, session->data.paths, data::DataAccess::Read);
        session->data.customers.OpenCustomerFile(data::DataAccess::Read);
    }

    // The statement of customer record n, as the run prints it: the customer
    // read, its item key set, the statement printed, the print job ended.
    void PrintFor(int recordNo) {
        session->data.customers.ReadCustomer(recordNo);
        session->runState.ItemKeyCode =
            data::ItemKeyCodeOf(session->data.customerState.Customer.Code);
        PrintStatement(*session);
        session->data.printer.EndJob();
    }

    // The printed bytes split at CR LF (the last, unterminated piece kept when not empty).
    std::vector<std::string> PrintedLines() const { return test::SplitPrinterLines(Printed()); }
    std::string Printed() const { return dir.Exists("PRINTER.OUT") ? dir.Read("PRINTER.OUT") : ""; }
    std::string KeyBar() const { return ctx->screen.video.RowText(22); }
    std::string ScreenRow(int row) const { return ctx->screen.video.RowText(row); }
    int Bells() const { return program_.display->bells; }

    test::TempDir dir;

  private:
    test::InstallationKit kit_{dir, {'F'}};
    test::CustomerFileWriter customers_{dir, kit_, "F:KWC1.IDX"};
    test::RecordedProgram program_;

  public:
    std::unique_ptr<frame::ProgramContext> ctx;
    std::unique_ptr<StatementSession> session;
    screen::testing::ScriptedKeys* keys = nullptr;

  private:
    static void SetEntry(data::FileTable& table, int entry, int length, const std::string& name,
                         const std::string& keys) {
        test::SetFileEntry(table, entry, "F", std::to_string(length), name, keys);
    }
    static void FileTableEntries(data::FileTable& table) {
        SetEntry(table, 1, data::kCustomerRecordLength, "KWC1.DAT", "2");
        SetEntry(table, data::kItemFileEntry, kItemRecordLength, "KWA1.DAT", "1");
        SetEntry(table, data::kDepartmentTableEntry, kDepartmentRecordLength, "KWP1.DAT", "0");
        SetEntry(table, data::kTermsFileEntry, kTermsRecordLength, "KWA2.DAT", "0");
        SetEntry(table, data::kMessageFileEntry, kMessageRecordLength, "KWA7.DAT", "0");
        SetEntry(table, data::kSettingsFileEntry, 0, "KWS1.DAT", "0");
    }
    static std::string Padded(const platform::Result<std::string>& encoded, int length) {
        EXPECT_TRUE(encoded.ok());
        std::string record = encoded.ok() ? *encoded : "";
        EXPECT_LE(record.size(), static_cast<std::size_t>(length));
        record.resize(static_cast<std::size_t>(length), ' ');
        return record;
    }
    void Kit(std::string command) { kit_.Command(std::move(command)); }

    std::string itemRecords_;
};

// The installation as a test fixture.
class StatementFixture : public ::testing::Test, public StatementInstallation {};

}  // namespace kw::stmprt::testing
