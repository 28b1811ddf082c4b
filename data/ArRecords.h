#pragma once
// The A/R record modules of a program: the working copy of each record kind
// (one record of each kind at a time; a read replaces the previous one), the
// reads and writes of the records on files the caller has open, and the A/R
// operations built on the tables: the terms text, the rate charge and the
// limit amount.
//
// Reads and writes never open or lock; the caller opens the data file with the
// record length of its file-table entry. ComputeRateCharge and
// LookupLimitAmount open, read and close their table themselves and release it
// from the network log.
//
// A record that cannot be read (a record beyond the end of the file) is shown
// as a file error with the file's name (the user presses Esc) and reads as an
// empty record (texts "", numbers 0). A record whose items do not fit in the
// record length, or a text holding a double quote, is refused by the write,
// never cut; the write then reports the error and stores nothing.
#include <string>

#include "base/DecimalReal.h"
#include "data/ArItem.h"
#include "data/ArLimit.h"
#include "data/ArMessage.h"
#include "data/ArRate.h"
#include "data/ArTerms.h"
#include "data/FileTable.h"
#include "data/Network.h"
#include "data/TableCopy.h"
#include "platform/FileSet.h"
#include "platform/Result.h"
#include "screen/Screen.h"

namespace kw::data {

class ArRecords {
  public:
    ArRecords(screen::Screen& screen, platform::FileSet& files, const data::FileTable& table,
              data::Network& network)
        : screen_(screen), files_(files), table_(table), network_(network) {}

    // The working copies.
    ItemRecord Item;
    TermsRecord Terms;
    MessageRecord Message;
    RateRecord Rate;
    LimitRecord Limit;

    void InitItemRecord();
    void InitMessageRecord();

    // Each read fills its working copy from record recordNo of the open file
    // fileNo; false (and an empty working copy) when the record cannot be read.
    // Each write stores its working copy whole as record recordNo.
    bool ReadItemRecord(int fileNo, long recordNo);
    platform::Status WriteItemRecord(int fileNo, long recordNo);
    bool ReadTermsRecord(int fileNo, long recordNo);
    platform::Status WriteTermsRecord(int fileNo, long recordNo);
    bool ReadMessageRecord(int fileNo, long recordNo);
    platform::Status WriteMessageRecord(int fileNo, long recordNo);
    bool ReadRateRecord(int fileNo, long recordNo);
    platform::Status WriteRateRecord(int fileNo, long recordNo);
    bool ReadLimitRecord(int fileNo, long recordNo);
    platform::Status WriteLimitRecord(int fileNo, long recordNo);

    // The same reads from a table read whole (a record beyond its end is shown
    // as the file error of the table's data file, as the read of the file).
    bool ReadTermsRecord(const TableCopy& table, long recordNo);
    bool ReadMessageRecord(const TableCopy& table, long recordNo);

    // The printed terms text of a terms code. A code of numeric value 0 (or
    // blank) gives " Due Upon Receipt " and reads nothing; otherwise terms
    // record (integer value of the code) is read from fileNo, which the caller
    // has opened on the terms file (entry 16).
    std::string TermsText(int fileNo, const std::string& termsCode);
    // The same from the terms table read whole.
    std::string TermsText(const TableCopy& table, const std::string& termsCode);

    // The rate charge of an amount: rate code 10 or no usable code gives 0 and
    // opens nothing; otherwise the rate file (entry 14) is opened under fileNo,
    // the record read into Rate, the file closed and released, and the charge
    // amount x (Rate1 + Rate2 + Rate3) rounded to 2 decimals.
    base::DecimalReal ComputeRateCharge(int fileNo, const std::string& fallbackCode,
                                        const std::string& rateCode,
                                        const base::DecimalReal& amount);

    // The amount of a limit code: 999999 for a code of value 0 (or blank),
    // opening nothing; otherwise LimitAmount of that record of the limit file
    // (entry 15), opened under fileNo, closed and released.
    base::DecimalReal LookupLimitAmount(int fileNo, const std::string& limitCode);

  private:
    // Record recordNo of fileNo, or "" after showing the file error.
    bool ReadBytes(int fileNo, long recordNo, std::string& bytes);
    bool ReadBytes(const TableCopy& table, long recordNo, std::string& bytes);
    // TermsText from a source of terms records (an open file or a table).
    template <typename Source>
    std::string TermsTextFrom(const Source& source, const std::string& termsCode);
    platform::Status WriteBytes(int fileNo, long recordNo,
                                const platform::Result<std::string>& encoded);
    // Opens the table of a file-table entry under fileNo for reading, reads
    // record recordNo through read, closes and releases it.
    template <typename Read>
    void ReadTableRecord(int entry, int fileNo, long recordNo, Read read);

    screen::Screen& screen_;
    platform::FileSet& files_;
    const data::FileTable& table_;
    data::Network& network_;
};

}  // namespace kw::data
