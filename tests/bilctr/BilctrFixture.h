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
#include "data/CustomerKeys.h"
#include "data/CustomerRecord.h"
#include "data/TicketRecord.h"
#include "frame/ProgramRunner.h"
#include "frame/SmallInstallation.h"
#include "support/TempDir.h"
#include "support/TestInstallation.h"

namespace kw::bilctr::testing {

using test::Snap;
using test::SnapDisplay;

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
    BilctrFixture() { test::WriteSmallInstallation(dir); }

    // Appends a customer to the customer file and its two keys to the index.
    void AddCustomer(const data::CustomerRecord& c) {
        std::string last = c.LastName, first = c.FirstName, name;
        data::MakeNameKey(last, first, name);
        customers_.Add(c, name);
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
        frame::ProgramEnvironment env =
            test::SnapEnvironment(dir, platform::DateTime{1995, 1, 31, 14, 5, 0}, snaps, script);
        env.settings.syncIndexes = syncIndexes;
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
        kit_.Kit().Command(command, result, record, offset);
        EXPECT_EQ(result, 0) << "the index cannot be opened";
        if (result != 0) return entries;
        command = "F\\1\\3";
        kit_.Kit().Command(command, result, record, offset);
        while (result == 0) {
            std::string key;
            for (int i = 0; i < 22; ++i) {
                const auto byte = kit_.Kit().KeyBuffer()[static_cast<std::size_t>(offset + i)];
                if (byte != 0) key.push_back(static_cast<char>(byte));
            }
            const std::size_t at = static_cast<std::size_t>(record - 1) * 32;
            entries.push_back({key, at < data.size() ? data.substr(at, 32) : std::string()});
            command = "A\\1\\" + std::to_string(record) + "\\3\\" + key;
            kit_.Kit().Command(command, result, record, offset);
        }
        command = "K\\3";
        kit_.Kit().Command(command, result, record, offset);
        return entries;
    }

    const Snap& SnapAt(std::size_t n) const {
        static const Snap none;
        EXPECT_LT(n, snaps.size()) << "no snapshot " << n;
        return n < snaps.size() ? snaps[n] : none;
    }
    const Snap& Last() const { return SnapAt(snaps.empty() ? 0 : snaps.size() - 1); }

    test::TempDir dir;
    bool syncIndexes = false;  // the runs' KW_SYNC
    std::vector<Snap> snaps;
    std::unique_ptr<frame::ProgramContext> ctx;
    std::unique_ptr<BilctrSession> session;

  private:
    test::InstallationKit kit_{dir};
    test::CustomerFileWriter customers_{dir, kit_, "KWC1.IDX"};
};

}  // namespace kw::bilctr::testing
