#pragma once
// Shared fixture of the billing-center tests: the program's start-up and a
// session on a small installation in a temporary directory (the current
// drive C), a customer file with its two-key index written by the real index
// kit, a fixed clock, a key script and a display that keeps every snapshot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bilctr/BilctrSession.h"
#include "data/CustomerRecord.h"
#include "data/IndexKit.h"
#include "data/TicketRecord.h"
#include "frame/ProgramRunner.h"
#include "frame/SmallInstallation.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/KeySource.h"
#include "platform/RecordLocks.h"
#include "stmprt/CustomerKeys.h"
#include "support/TempDir.h"

namespace kw::bilctr::testing {

// One recorded page and the bells rung since the snapshot before it.
struct Snap {
    platform::ScreenImage image;
    int bells = 0;

    std::string Row(int row) const {
        std::string text;
        for (int col = 1; col <= platform::kScreenCols; ++col)
            text += static_cast<char>(image.cells[static_cast<std::size_t>(
                ((row - 1) * platform::kScreenCols + col - 1) * 2)]);
        return text;
    }
    std::string At(int row, int col, const std::string& like) const {
        return Row(row).substr(static_cast<std::size_t>(col - 1), like.size());
    }
    bool RowBlank(int row) const { return Row(row).find_first_not_of(' ') == std::string::npos; }
};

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

// An account customer as a new record has it, with a code, names, class
// code, bill cycle and account rep.
inline data::CustomerRecord Customer(const std::string& code, const std::string& last,
                                     const std::string& first, const std::string& type,
                                     const std::string& classCode, const std::string& billCycle,
                                     const std::string& accountRep) {
    data::CustomerRecord c;
    data::ClearCustomer(c, "01/31/95", "7");
    c.Code = code;
    c.LastName = last;
    c.FirstName = first;
    c.CustomerType = type;
    c.ClassCode = classCode;
    c.BillCycle = billCycle;
    c.AccountRep = accountRep;
    return c;
}

class BilctrFixture : public ::testing::Test {
  protected:
    BilctrFixture() : fs_({}, dir.Path()), kit_(fs_, locks_) {
        test::WriteSmallInstallation(dir);
        Kit("C\\KWC1.IDX\\10\\2\\A\\1");
        Kit("K\\1");
        dir.Write("KWC1.DAT", "");
    }

    // Appends a customer to the customer file and its two keys to the index.
    void AddCustomer(const data::CustomerRecord& c) {
        std::string record;
        data::PackCustomer(c, record);
        customerRecords_ += record.substr(0, data::kCustomerRecordLength);
        dir.Write("KWC1.DAT", customerRecords_);
        std::string last = c.LastName, first = c.FirstName, name;
        stmprt::MakeNameKey(last, first, name);
        Kit("O\\KWC1.IDX\\1");
        Kit("I\\1\\" + data::JustifiedText(c.Code, 10, false) + "\\" + name);
        Kit("K\\1");
    }

    // The customer of record n (from 1) as the file holds it now.
    data::CustomerRecord StoredCustomer(int n) const {
        const std::string bytes = dir.Read("KWC1.DAT");
        data::CustomerRecord c;
        data::UnpackCustomer(
            bytes.substr(static_cast<std::size_t>(n - 1) * data::kCustomerRecordLength,
                         data::kCustomerRecordLength),
            c);
        return c;
    }

    // Runs the start-up, then part on a session, with keys from the script.
    frame::ProgramOutcome Run(const std::string& script,
                              const std::function<void(BilctrSession&)>& part) {
        frame::ProgramEnvironment env;
        env.workingDir = dir.Path();
        env.clock = platform::MakeFixedClock(platform::DateTime{1995, 1, 31, 14, 5, 0});
        env.display = std::make_unique<SnapDisplay>(snaps);
        env.keys = platform::MakeScriptKeySource(script);
        session.reset();
        ctx = std::make_unique<frame::ProgramContext>(std::move(env));
        session = std::make_unique<BilctrSession>(*ctx);
        session->BillingCenterDrive = "C:";
        return frame::RunProgramIn(*ctx, frame::BilctrProfile(),
                                   [&](frame::ProgramContext&) { part(*session); });
    }

    // The keys of the billing-center index in key order and the texts of
    // their data records, read with a kit of the test's own.
    struct Entry {
        std::string key;
        std::string record;  // the 32 bytes of Kwc3.Mas for the key's record number
    };
    std::vector<Entry> BillingCenterEntries() {
        std::vector<Entry> entries;
        const std::string data = dir.Read("Kwc3.Mas");
        std::string command = "O\\Kwc3.Idx\\3";
        int result = 0, record = 0, offset = 0;
        kit_.Command(command, result, record, offset);
        EXPECT_EQ(result, 0) << "the index cannot be opened";
        if (result != 0) return entries;
        command = "F\\1\\3";
        kit_.Command(command, result, record, offset);
        while (result == 0) {
            std::string key;
            for (int i = 0; i < 22; ++i) {
                const auto byte = kit_.KeyBuffer()[static_cast<std::size_t>(offset + i)];
                if (byte != 0) key.push_back(static_cast<char>(byte));
            }
            const std::size_t at = static_cast<std::size_t>(record - 1) * 32;
            entries.push_back({key, at < data.size() ? data.substr(at, 32) : std::string()});
            command = "A\\1\\" + std::to_string(record) + "\\3\\" + key;
            kit_.Command(command, result, record, offset);
        }
        command = "K\\3";
        kit_.Command(command, result, record, offset);
        return entries;
    }

    const Snap& SnapAt(std::size_t n) const {
        static const Snap none;
        EXPECT_LT(n, snaps.size()) << "no snapshot " << n;
        return n < snaps.size() ? snaps[n] : none;
    }
    const Snap& Last() const { return SnapAt(snaps.empty() ? 0 : snaps.size() - 1); }

    void Kit(std::string command) {
        int result = 0, record = 0, offset = 0;
        kit_.Command(command, result, record, offset);
        ASSERT_EQ(result, 0) << command;
    }

    test::TempDir dir;
    std::vector<Snap> snaps;
    std::unique_ptr<frame::ProgramContext> ctx;
    std::unique_ptr<BilctrSession> session;

  private:
    platform::DosFileSystem fs_;
    platform::RecordLocks locks_;
    data::IndexKit kit_;
    std::string customerRecords_;
};

}  // namespace kw::bilctr::testing
