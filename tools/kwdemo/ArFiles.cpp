/*
 * Writes the receivables side of a demo installation: the indexed item file first, then four code
 * tables and the statement settings. WriteArFiles walks the customers, has CustomerItems split
 * each account customer's totals into dated entries, and adds every entry under its own key
 * through an IndexedFileWriter. The tables go through WriteTable, which puts code n in record n.
 * Amounts are split as whole cents, so that the parts add up exactly. The first failing step ends
 * the work with its status, and the files written before it stay.
 */
#include "tools/kwdemo/ArFiles.h"

#include <algorithm>
#include <array>

#include "base/DecimalReal.h"
#include "data/ArLimit.h"
#include "data/ArMessage.h"
#include "data/ArRate.h"
#include "data/ArTerms.h"
#include "data/StatementSettings.h"
#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "tools/kwdemo/ConfigFiles.h"
#include "tools/kwdemo/IndexedFileWriter.h"
#include "tools/kwdemo/InstallationData.h"

namespace kw::demo {
namespace {

using base::DecimalReal;
using platform::Status;

constexpr int kTermsRecords = 9;      // terms codes 1-9
constexpr int kMessageRecords = 30;   // message codes 1-30
constexpr int kRateRecords = 9;       // rate codes 1-9
constexpr int kLimitRecords = 20;     // credit limit codes 1-20
constexpr long kFirstTicket = 40000;  // reference numbers of the charges
constexpr long kMaxItemRecords = 32766;

// 12.34 becomes 1234. Rounding comes before ToInteger, so that a fraction of a cent is settled
// there and not by the conversion.
long Cents(const DecimalReal& amount) {
    return (amount * DecimalReal::FromInt(100)).Round(0).ToInteger();
}

data::ItemRecord Entry(const std::string& type, const std::string& date, int department,
                       const std::string& ticket, int pieces, long cents) {
    data::ItemRecord item;
    item.ItemType = type;
    item.ItemDate = date;
    item.ItemDepartment = static_cast<std::int16_t>(department);
    item.ItemTicket = ticket;
    item.ItemPieces = static_cast<std::int16_t>(pieces);
    item.ItemAmount = Money(cents);
    item.ItemText1 = "1";  // branch of the entry
    return item;
}

// Writes records 1, 2, ... of a table through the record encoder.
template <typename Record, typename Encode>
Status WriteTable(const std::string& dir, int entry, const std::vector<Record>& records,
                  Encode encode) {
    // The entry must be one of the demo file table: for any other number DemoFileEntry gives the
    // first entry, the customer file, and the Remove below would then hit that file.
    const FileTableEntry& file = DemoFileEntry(entry);
    platform::DosFileSystem fs({}, dir);
    platform::FileSet files(fs);
    const std::string name = "C:" + file.name;
    // The old file goes first, so that a longer table from an earlier run leaves no records behind
    // the new ones. The result is not looked at, since there may be no old file.
    fs.Remove(name);
    if (auto s = files.Open(1, name, platform::FileMode::Random, file.recordLength); !s) return s;
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto bytes = encode(records[i]);
        if (!bytes) return bytes.status();
        // Records count from 1 and the vector from 0, so element 0 becomes record 1, the record of
        // code 1.
        if (auto s = files.WriteRecord(1, static_cast<long>(i + 1), *bytes); !s) return s;
    }
    files.Close(1);
    return Status::Ok();
}

// The array length is fixed by kTermsRecords, so a row left out would still compile and leave null
// pointers to be made into strings. Terms without a discount have "0" as the discount and no
// discount days.
std::vector<data::TermsRecord> Terms() {
    struct Facts {
        const char *name, *net, *discount, *discountDays;
    };
    // Every code the demo's account customers are given (1-9) prints its
    // terms on the statement: none has 0 net days, which prints no terms.
    static const Facts kTerms[kTermsRecords] = {
        {"NET 30", "30", "0", ""},        {"2/10 NET 30", "30", "2", "10"},
        {"NET 15", "15", "0", ""},        {"1/10 NET 30", "30", "1", "10"},
        {"NET 10", "10", "0", ""},        {"1.5/15 NET 45", "45", "1.5", "15"},
        {"NET 60", "60", "0", ""},        {"NET 20", "20", "0", ""},
        {"2/10 NET 60", "60", "2", "10"},
    };
    std::vector<data::TermsRecord> out;
    for (const Facts& f : kTerms)
        out.push_back(
            {f.name, f.net, DecimalReal::FromText(f.discount), DecimalReal(), f.discountDays});
    return out;
}

std::vector<data::MessageRecord> Messages() {
    static const std::array<std::array<const char*, 2>, 12> kLines = {{
        {"Thank you for your business!", "We appreciate your prompt payment."},
        {"Ask about our wedding gown preservation.", "Heirloom boxing now available."},
        {"Leather and suede cleaning in 5 days.", "Bring your jackets in before the cold."},
        {"Drapery take-down and re-hang service.", "Call the office for a free estimate."},
        {"Your account is appreciated.", "Please remit by the due date."},
        {"Free storage of winter garments", "with any cleaning order over $50."},
        {"New: same-day shirt service", "in by 9 am, out by 5 pm."},
        {"Please include your account number", "with your payment."},
        {"Holiday hours: open Sundays", "in December, 10 am to 4 pm."},
        {"Alterations by our own tailor.", "Hems, sleeves and zippers while you wait."},
        {"Refer a friend and receive", "$10 off your next cleaning order."},
        {"Questions about your statement?", "Call the office, Monday to Friday."},
    }};
    std::vector<data::MessageRecord> out;
    for (int n = 1; n <= kMessageRecords; ++n) {
        // Twelve texts serve thirty codes by starting over: code 13 gives 12 % 12 = 0, the first
        // text again, and code 30 gives 29 % 12 = 5, the sixth.
        const auto& lines = kLines[static_cast<std::size_t>(n - 1) % kLines.size()];
        out.push_back({"MSG " + std::to_string(n), lines[0], lines[1], " "});
    }
    return out;
}

std::vector<data::RateRecord> Rates() {
    std::vector<data::RateRecord> out;
    for (int n = 1; n <= kRateRecords; ++n) {
        data::RateRecord r;
        r.RateText1 = "SERVICE";
        r.RateNumber2 = DecimalReal::FromInt(n);
        // The first rate grows with the code, and the others join in steps, so that the codes
        // cover one, two and three charges that are not zero: code 2 has .01, 0 and 0, code 5 has
        // .025, .01 and 0, code 9 has .045, .01 and .005.
        r.Rate1 = DecimalReal::FromInt(n) * DecimalReal::FromText(".005");
        r.RateText4 = "DELIVERY";
        r.RateNumber5 = DecimalReal::FromInt(n);
        r.Rate2 = DecimalReal::FromText(n > 3 ? ".01" : "0");
        r.RateText7 = "FUEL";
        r.RateNumber8 = DecimalReal::FromInt(n);
        r.Rate3 = DecimalReal::FromText(n > 6 ? ".005" : "0");
        r.RateText10 = "RATE " + std::to_string(n);
        out.push_back(r);
    }
    return out;
}

// Limits rise in steps of 250, from 250 for code 1 to 5000 for code 20.
std::vector<data::LimitRecord> Limits() {
    std::vector<data::LimitRecord> out;
    for (int n = 1; n <= kLimitRecords; ++n)
        out.push_back({"LIMIT " + std::to_string(n), DecimalReal::FromInt(250L * n)});
    return out;
}

data::StatementSettings Settings() {
    // The texts are numbered from 1, so element 0 is left as the record's constructor made it.
    data::StatementSettings s;
    s.StmtNumbers = {0, 1, 1, 0, 0, 0};  // plain paper
    s.StmtTexts[1] = "KINGSWAY CLEANERS STATEMENTS";
    s.StmtTexts[2] = "3";  // normal pitch
    s.StmtTexts[3] = "";
    s.StmtTexts[4] = "30";  // next billing date a month ahead
    s.StmtTexts[5] = "*** YOUR ACCOUNT IS PAST DUE - PLEASE REMIT TODAY ***";
    s.StmtTexts[6] = "Finance charges assessed this period:";
    s.StmtTexts[7] = "Thank you for choosing Kingsway Cleaners.";
    s.StmtTexts[8] = "Payments received after the 25th appear on next month's statement.";
    s.StmtTexts[9] = "Questions? Call the office at (714) 555-0142.";
    s.StmtTexts[10] = "18";  // annual finance-charge rate in percent
    return s;
}

Status WriteSettings(const std::string& dir) {
    // Encoding comes before the file is opened, so settings that cannot be encoded leave an
    // existing file as it was.
    auto text = data::EncodeStatementSettings(Settings());
    if (!text) return text.status();
    platform::DosFileSystem fs({}, dir);
    platform::FileSet files(fs);
    if (auto s = files.Open(1, "C:" + DemoFileEntry(data::kSettingsFileEntry).name,
                            platform::FileMode::Output);
        !s)
        return s;
    auto written = files.Write(1, *text);
    files.Close(1);
    return written;
}

}  // namespace

std::vector<data::ItemRecord> CustomerItems(const data::CustomerRecord& c, int seq,
                                            long firstNumber, const DemoCalendar& calendar) {
    // Day d of the statement month: today is its 22nd.
    auto Day = [&calendar](int d) { return calendar.DaysFromToday(d - 22); };
    std::vector<data::ItemRecord> items;
    // Runs in step with the caller's counter, which rises by one for each entry returned, so the
    // credit or charge with entry number 12 carries reference 40012. Entries must therefore be
    // written in the order they are pushed. The finance charge does not raise it, being last and
    // having no numbered reference.
    long number = firstNumber;

    long payment = Cents(c.CurrentPayments);
    if (payment > 0) {
        const std::string date = c.LastPaymentDate.size() == 6 && c.LastPaymentDate != "      "
                                     ? c.LastPaymentDate
                                     : Day(15);
        // Every fifth customer has part of its payments as a credit.
        if (seq % 5 == 0 && payment >= 2000) {
            // The credit is taken out of the payment, not added to it: for customer 10 with 6000
            // cents, 500 go here and 5500 to the check below. The 2000 minimum leaves the check at
            // least 1500.
            items.push_back(
                Entry("2", Day(3 + seq % 20), 0, std::to_string(kFirstTicket + number), 0, 500));
            ++number;
            payment -= 500;
        }
        // The remainder keeps the check number within four digits, 1000 to 9999; customer 1 gets
        // "CHK 1037".
        items.push_back(
            Entry("1", date, 0, "CHK " + std::to_string(1000 + (seq * 37) % 9000), 0, payment));
        ++number;
    }

    const long charges = Cents(c.CurrentCharges);
    if (charges > 0) {
        // One to four parts, cut down until each is at least 100 cents. Customer 3 with 250 cents
        // starts at 4 parts (62 each), tries 3 (83) and stops at 2 (125). A total under 100 stays
        // in one part.
        int parts = 1 + seq % 4;
        while (parts > 1 && charges / parts < 100) --parts;
        long left = charges;
        for (int k = 0; k < parts; ++k) {
            // The last part takes what is left, so the division loses no cents: 1000 in three
            // parts gives 333, 333 and 334.
            const long amount = k + 1 == parts ? left : charges / parts;
            left -= amount;
            // The remainders spread the charges while keeping them in range: days 1 to 21, before
            // today's 22nd, departments 0 to 9, pieces 1 to 8. For customer 3 the second part (k =
            // 1) falls on day 15, in department 6, with 5 pieces.
            items.push_back(Entry("4", Day(1 + (seq * 3 + k * 5) % 21), (seq + k * 3) % 10,
                                  std::to_string(kFirstTicket + number), 1 + (seq + k) % 8,
                                  amount));
            ++number;
        }
    }

    const long finance = Cents(c.CurrentFinanceCharges);
    if (finance > 0) items.push_back(Entry("3", Day(20), 0, "FIN CHG", 0, finance));
    return items;
}

Status WriteArFiles(const std::string& dir, const std::vector<data::CustomerRecord>& customers,
                    const DemoCalendar& calendar) {
    IndexedFileWriter items(dir, DemoFileEntry(data::kItemFileEntry), data::kItemKeyLength);
    if (auto s = items.Create(); !s) return s;
    long number = 1;
    int seq = 0;
    for (const auto& c : customers) {
        // Counted before the type test, so seq is the customer's place in the whole list, and
        // customers that are not on account use up a number too. The entry number, in contrast,
        // rises only with entries written.
        ++seq;
        if (c.CustomerType != "A") continue;
        const std::vector<data::ItemRecord> entries = CustomerItems(c, seq, number, calendar);
        // The item file holds at most 32766 records: in the largest
        // installations the last account customers get no entries (a
        // customer's entries are written all or none).
        if (number - 1 + static_cast<long>(entries.size()) > kMaxItemRecords) break;
        for (const data::ItemRecord& item : entries) {
            // Key 1: the code as the customer record stores it, the entry kind
            // and the entry's number.
            std::string code = c.Code, kind = item.ItemType, entry = std::to_string(number++), key;
            data::MakeItemKey(code, kind, entry, key);
            auto record = data::EncodeItemRecord(item);
            if (!record) return record.status();
            if (auto s = items.Add({key}, *record); !s) return s;
        }
    }

    if (auto s = WriteTable(dir, data::kTermsFileEntry, Terms(), data::EncodeTermsRecord); !s)
        return s;
    if (auto s = WriteTable(dir, data::kMessageFileEntry, Messages(), data::EncodeMessageRecord);
        !s)
        return s;
    if (auto s = WriteTable(dir, data::kRateFileEntry, Rates(), data::EncodeRateRecord); !s)
        return s;
    if (auto s = WriteTable(dir, data::kLimitFileEntry, Limits(), data::EncodeLimitRecord); !s)
        return s;
    return WriteSettings(dir);
}

}  // namespace kw::demo
