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

#include "data/CustomerRecord.h"
#include "data/IndexKit.h"
#include "data/ItemList.h"
#include "data/TicketRecord.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"
#include "print/PrinterControl.h"
#include "screen/ScreenFixture.h"
#include "stmprt/ArItem.h"
#include "stmprt/ArMessage.h"
#include "stmprt/ArTerms.h"
#include "stmprt/StatementPrinter.h"
#include "stmprt/StatementSession.h"
#include "stmprt/StatementSettings.h"
#include "support/TempDir.h"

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
inline ItemRecord Entry(const std::string& type, const std::string& date, const std::string& ticket,
                        int department, int pieces, const std::string& amount) {
    ItemRecord item;
    InitItemRecord(item);
    item.ItemType = type;
    item.ItemDate = date;
    item.ItemTicket = ticket;
    item.ItemDepartment = static_cast<std::int16_t>(department);
    item.ItemPieces = static_cast<std::int16_t>(pieces);
    item.ItemAmount = data::DecimalReal::FromText(amount);
    return item;
}

// One installation on drive F and a statement session on it, station " 12",
// printer type 8 (underline ESC "-1" / ESC "-0", 12 pitch ESC ":"), printer
// output in PRINTER.OUT.
class StatementInstallation {
  public:
    explicit StatementInstallation(int printerType = 8)
        : fs_({{'F', dir.Path()}}, dir.Path()), kit_(fs_, locks_) {
        Kit("C\\F:KWC1.IDX\\10\\2\\A\\1");
        Kit("K\\1");
        Kit("C\\F:KWA1.IDX\\20\\1\\A\\2");
        Kit("K\\2");
        dir.Write("KWC1.DAT", "");
        dir.Write("KWA1.DAT", "");
        WriteDepartments({"DRY CLEAN", " LAUNDRY", "ALTERATIONS"});
        SetTerms({});
        SetMessages({});

        frame::ProgramEnvironment env;
        env.settings.drives = {{'F', dir.Path()}};
        env.settings.printer = dir.File("PRINTER.OUT");
        env.workingDir = dir.Path();
        env.clock = std::make_unique<screen::testing::FixedClock>(
            platform::DateTime{1995, 1, 31, 14, 5, 0});
        auto display = std::make_unique<screen::testing::RecordingDisplay>();
        auto keyScript = std::make_unique<screen::testing::ScriptedKeys>();
        display_ = display.get();
        keys = keyScript.get();
        env.display = std::move(display);
        env.keys = std::move(keyScript);
        ctx = std::make_unique<frame::ProgramContext>(std::move(env));
        session = std::make_unique<StatementSession>(*ctx);

        ctx->screen.keyTables = screen::testing::DefaultKeyTables();
        ctx->screen.workstationNumber = " 12";
        auto& shared = ctx->shared;
        shared.TodayDate = "01/31/95";
        shared.SiteInfo[frame::kSiteBusinessName] = "Kingsway Cleaners";
        shared.SiteInfo[frame::kSiteAddress1] = "100 Main Street";
        shared.SiteInfo[frame::kSiteAddress2] = "Suite 4";
        shared.SiteInfo[frame::kSiteCityLine] = "Springfield  MA    01101";
        shared.SiteInfo[frame::kSiteWorkstationNumber] = " 12";
        shared.PrinterType = printerType;
        print::SelectPrinter(ctx->printerStrings, printerType);
        FileTableEntries(shared.FileTable);

        // The settings of a run on plain paper, 12 pitch.
        StatementSettings& settings = session->settings;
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
        std::string record;
        data::PackCustomer(c, record);
        customerRecords_ += record.substr(0, data::kCustomerRecordLength);
        dir.Write("KWC1.DAT", customerRecords_);
        Kit("O\\F:KWC1.IDX\\1");
        Kit("I\\1\\" + data::JustifiedText(c.Code, 10, false) + "\\" +
            data::JustifiedText(c.LastName, 10, false));
        Kit("K\\1");
        return static_cast<int>(customerRecords_.size() / data::kCustomerRecordLength);
    }

    // Appends an item of a customer to the item file, filed under key 1 made
    // of the code, a kind (the item's type unless given) and the number.
    void AddItem(const std::string& customerCode, const std::string& number, const ItemRecord& item,
                 const std::string& keyKind = "") {
        auto encoded = EncodeItemRecord(item);
        ASSERT_TRUE(encoded.ok());
        ASSERT_LE(encoded->size(), static_cast<std::size_t>(kItemRecordLength));
        std::string record = *encoded;
        record.resize(kItemRecordLength, ' ');
        itemRecords_ += record;
        dir.Write("KWA1.DAT", itemRecords_);
        std::string code = customerCode, kind = keyKind.empty() ? item.ItemType : keyKind,
                    n = number, key;
        MakeItemKey(code, kind, n, key);
        Kit("O\\F:KWA1.IDX\\2");
        Kit("I\\2\\" + key);
        Kit("K\\2");
    }

    // The terms table: record i + 1 is terms[i].
    void SetTerms(const std::vector<TermsRecord>& terms) {
        std::string bytes;
        for (const TermsRecord& t : terms)
            bytes += Padded(EncodeTermsRecord(t), kTermsRecordLength);
        dir.Write("KWA2.DAT", bytes);
    }
    // The statement message table: record i + 1 is messages[i].
    void SetMessages(const std::vector<MessageRecord>& messages) {
        std::string bytes;
        for (const MessageRecord& m : messages)
            bytes += Padded(EncodeMessageRecord(m), kMessageRecordLength);
        dir.Write("KWA7.DAT", bytes);
    }
    // The stored statement settings file (entry 19).
    void WriteSettings(const StatementSettings& settings) {
        auto text = EncodeStatementSettings(settings);
        ASSERT_TRUE(text.ok());
        dir.Write("KWS1.DAT", *text);
    }

    // Opens the customer file and the item file with its index, as a run does.
    void OpenFiles() {
        data::PrepareFileNames(ctx->shared.FileTable, kItemFileEntry, session->data.paths);
        session->data.index.OpenIndexedFile(kItemFileNo, session->data.paths);
        session->data.customers.OpenCustomerFile();
    }

    // The statement of customer record n, as the run prints it: the customer
    // read, its item key set, the statement printed, the print job ended.
    void PrintFor(int recordNo) {
        session->data.customers.ReadCustomer(recordNo);
        session->runState.ItemKeyCode = ItemKeyCodeOf(session->data.customerState.Customer.Code);
        PrintStatement(*session);
        session->data.printer.EndJob();
    }

    // The printed bytes split at CR LF (the last, unterminated piece kept when not empty).
    std::vector<std::string> PrintedLines() const { return SplitLines(Printed()); }
    std::string Printed() const { return dir.Exists("PRINTER.OUT") ? dir.Read("PRINTER.OUT") : ""; }
    std::string KeyBar() const { return ctx->screen.video.RowText(22); }
    std::string ScreenRow(int row) const { return ctx->screen.video.RowText(row); }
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
    std::unique_ptr<frame::ProgramContext> ctx;
    std::unique_ptr<StatementSession> session;
    screen::testing::ScriptedKeys* keys = nullptr;

  private:
    static void SetEntry(data::FileTable& table, int entry, int length, const std::string& name,
                         const std::string& keys) {
        for (int column = 1; column <= 3; ++column) table.Set(column, entry, "F");
        table.Set(4, entry, std::to_string(length));
        table.Set(5, entry, name);
        table.Set(6, entry, keys);
    }
    static void FileTableEntries(data::FileTable& table) {
        SetEntry(table, 1, data::kCustomerRecordLength, "KWC1.DAT", "2");
        SetEntry(table, kItemFileEntry, kItemRecordLength, "KWA1.DAT", "1");
        SetEntry(table, data::kDepartmentTableEntry, kDepartmentRecordLength, "KWP1.DAT", "0");
        SetEntry(table, kTermsFileEntry, kTermsRecordLength, "KWA2.DAT", "0");
        SetEntry(table, kMessageFileEntry, kMessageRecordLength, "KWA7.DAT", "0");
        SetEntry(table, kSettingsFileEntry, 0, "KWS1.DAT", "0");
    }
    static std::string Padded(const platform::Result<std::string>& encoded, int length) {
        EXPECT_TRUE(encoded.ok());
        std::string record = encoded.ok() ? *encoded : "";
        EXPECT_LE(record.size(), static_cast<std::size_t>(length));
        record.resize(static_cast<std::size_t>(length), ' ');
        return record;
    }
    void WriteDepartments(const std::vector<std::string>& names) {
        std::string bytes;
        for (int i = 0; i < data::kDepartments; ++i) {
            const std::string name = i < static_cast<int>(names.size()) ? names[i] : "";
            auto record = data::WriteItems({i, name}, kDepartmentRecordLength);
            ASSERT_TRUE(record.ok());
            bytes += *record;
        }
        dir.Write("KWP1.DAT", bytes);
    }
    void Kit(std::string command) {
        int result = 0, record = 0, offset = 0;
        kit_.Command(command, result, record, offset);
        ASSERT_EQ(result, 0) << command;
    }

    platform::DosFileSystem fs_;
    platform::RecordLocks locks_;
    data::IndexKit kit_;
    std::string customerRecords_;
    std::string itemRecords_;
    screen::testing::RecordingDisplay* display_ = nullptr;
};

// The installation as a test fixture.
class StatementFixture : public ::testing::Test, public StatementInstallation {};

}  // namespace kw::stmprt::testing
