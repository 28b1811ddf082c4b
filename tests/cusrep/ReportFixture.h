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
inline data::TicketRecord MakeTicket(int kind, const std::string& code,
                                     const std::string& number, int department,
                                     const std::string& dropIn, const std::string& second,
                                     const std::string& completion, int pieces,
                                     const std::string& amount) {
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
        SetEntry(1, "248", "KWC1.DAT", "2");
        SetEntry(2, std::to_string(kTicketRecordLength), "KWR1.DAT", "3");
        SetEntry(13, std::to_string(kDepartmentRecordLength), "KWP1.DAT", "0");

        Kit("C\\F:KWC1.IDX\\10\\2\\A\\1");
        Kit("K\\1");
        Kit("C\\F:KWR1.IDX\\22\\3\\A\\2");
        Kit("K\\2");
        WriteDepartments({"DRY CLEAN", "LAUNDRY", "ALTERATIONS"});
        WriteFile("KWC1.DAT", "");
        WriteFile("KWR1.DAT", "");

        ReportChoices& choices = session->choices;
        choices.CustomerSelection = 3;
        choices.ReportFormat = 2;
        choices.IncludeChoice[1] = {"17", "O"};
        choices.IncludeCount = 1;
    }

    // Appends a customer to the data file and its keys to the index.
    void AddCustomer(const data::CustomerRecord& c) {
        std::string record;
        data::PackCustomer(c, record);
        customerRecords_ += record.substr(0, data::kCustomerRecordLength);
        WriteFile("KWC1.DAT", customerRecords_);
        Kit("O\\F:KWC1.IDX\\1");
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
        WriteFile("KWR1.DAT", ticketRecords_);
        Kit("O\\F:KWR1.IDX\\2");
        Kit("I\\2\\" + data::TicketKey1(t, 87) + "\\" + data::TicketKey2(t) + "\\" +
            data::TicketKey3(t, "CLERK"));
        Kit("K\\2");
    }

    // The printed bytes split at CR LF (the last, unterminated piece kept when not empty).
    std::vector<std::string> PrintedLines() const {
        const std::string bytes = dir.Read("PRINTER.OUT");
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            lines.push_back(bytes.substr(start, end - start));
        }
        if (start < bytes.size()) lines.push_back(bytes.substr(start));
        return lines;
    }
    std::string Printed() const { return dir.Read("PRINTER.OUT"); }

    std::string KeyBar() const { return ctx->screen.video.RowText(22); }
    int Bells() const { return display_->bells; }

    test::TempDir dir;
    std::unique_ptr<frame::ProgramContext> ctx;
    std::unique_ptr<CusrepSession> session;
    screen::testing::ScriptedKeys* keys = nullptr;

private:
    void SetEntry(int entry, const std::string& length, const std::string& name,
                  const std::string& keys) {
        auto& table = ctx->shared.FileTable;
        for (int column = 1; column <= 3; ++column) table.Set(column, entry, "F");
        table.Set(4, entry, length);
        table.Set(5, entry, name);
        table.Set(6, entry, keys);
    }
    void WriteDepartments(const std::vector<std::string>& names) {
        std::string bytes;
        for (int i = 0; i < data::kDepartments; ++i) {
            const std::string name = i < static_cast<int>(names.size()) ? names[i] : "";
            auto record = data::WriteItems({i, name}, kDepartmentRecordLength);
            ASSERT_TRUE(record.ok());
            bytes += *record;
        }
        WriteFile("KWP1.DAT", bytes);
    }
    void WriteFile(const std::string& name, const std::string& bytes) { dir.Write(name, bytes); }
    void Kit(std::string command) {
        int result = 0, record = 0, offset = 0;
        builder_.Command(command, result, record, offset);
        ASSERT_EQ(result, 0) << command;
    }

    screen::testing::RecordingDisplay* display_ = nullptr;
    std::string customerRecords_;
    std::string ticketRecords_;
    platform::RecordLocks builderLocks_;
    std::unique_ptr<platform::DosFileSystem> builderFs_ =
        std::make_unique<platform::DosFileSystem>(std::map<char, std::string>{{'F', dir.Path()}},
                                                  dir.Path());
    data::IndexKit builder_{*builderFs_, builderLocks_};
};

// The installation as a test fixture.
class ReportFixture : public ::testing::Test, public ReportInstallation {};

}  // namespace kw::cusrep::testing
