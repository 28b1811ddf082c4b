/*
 * Moves A/R records between numbered files or tables held in memory and one working copy per
 * record kind, and works out the terms text, rate charge and limit amount from them. A read
 * fetches raw bytes and then decodes them; a write encodes first and stores only when that
 * succeeded. A failed fetch leaves empty bytes that are decoded all the same, so no values of the
 * previous record stay behind. The working copies are shared state: TermsText, ComputeRateCharge
 * and LookupLimitAmount can replace Terms, Rate and Limit.
 */
#include "data/ArRecords.h"

#include "screen/FileErrors.h"
#include "screen/Messages.h"

namespace kw::data {

void ArRecords::InitItemRecord() { data::InitItemRecord(Item); }
void ArRecords::InitMessageRecord() { data::InitMessageRecord(Message); }

bool ArRecords::ReadBytes(int fileNo, long recordNo, std::string& bytes) {
    auto record = files_.ReadRecord(fileNo, recordNo);
    if (!record) {
        // A number with no open file has no DOS name to show, so number 3 is then reported as
        // "file 3".
        const std::string name =
            files_.IsOpen(fileNo) ? files_.DosName(fileNo) : "file " + std::to_string(fileNo);
        screen::ShowFileError(screen_, name);
        bytes.clear();
        return false;
    }
    bytes = std::move(*record);
    return true;
}

bool ArRecords::ReadBytes(const TableCopy& table, long recordNo, std::string& bytes) {
    const std::optional<std::string_view> record = table.Record(recordNo);
    if (!record) {
        screen::ShowFileError(screen_, table.Name());
        bytes.clear();
        return false;
    }
    // The view is copied, so bytes own their characters just as after a read from a file.
    bytes.assign(*record);
    return true;
}

platform::Status ArRecords::WriteBytes(int fileNo, long recordNo,
                                       const platform::Result<std::string>& encoded) {
    // A refused encoding returns its own status before the file is touched, so the stored record
    // stays as it was.
    if (!encoded) return encoded.status();
    // The record file refuses bytes longer than its records: nothing is cut.
    return files_.WriteRecord(fileNo, recordNo, *encoded);
}

bool ArRecords::ReadItemRecord(int fileNo, long recordNo) {
    std::string bytes;
    const bool read = ReadBytes(fileNo, recordNo, bytes);
    // Decoding also runs after a failed read. Item then looks like a blank record, and only the
    // returned flag tells the two apart.
    Item = DecodeItemRecord(bytes);
    return read;
}

platform::Status ArRecords::WriteItemRecord(int fileNo, long recordNo) {
    return WriteBytes(fileNo, recordNo, EncodeItemRecord(Item));
}

bool ArRecords::ReadTermsRecord(int fileNo, long recordNo) {
    std::string bytes;
    const bool read = ReadBytes(fileNo, recordNo, bytes);
    Terms = DecodeTermsRecord(bytes);
    return read;
}

bool ArRecords::ReadTermsRecord(const TableCopy& table, long recordNo) {
    std::string bytes;
    const bool read = ReadBytes(table, recordNo, bytes);
    Terms = DecodeTermsRecord(bytes);
    return read;
}

platform::Status ArRecords::WriteTermsRecord(int fileNo, long recordNo) {
    return WriteBytes(fileNo, recordNo, EncodeTermsRecord(Terms));
}

bool ArRecords::ReadMessageRecord(int fileNo, long recordNo) {
    std::string bytes;
    const bool read = ReadBytes(fileNo, recordNo, bytes);
    Message = DecodeMessageRecord(bytes);
    return read;
}

bool ArRecords::ReadMessageRecord(const TableCopy& table, long recordNo) {
    std::string bytes;
    const bool read = ReadBytes(table, recordNo, bytes);
    Message = DecodeMessageRecord(bytes);
    return read;
}

platform::Status ArRecords::WriteMessageRecord(int fileNo, long recordNo) {
    return WriteBytes(fileNo, recordNo, EncodeMessageRecord(Message));
}

bool ArRecords::ReadRateRecord(int fileNo, long recordNo) {
    std::string bytes;
    const bool read = ReadBytes(fileNo, recordNo, bytes);
    Rate = DecodeRateRecord(bytes);
    return read;
}

platform::Status ArRecords::WriteRateRecord(int fileNo, long recordNo) {
    return WriteBytes(fileNo, recordNo, EncodeRateRecord(Rate));
}

bool ArRecords::ReadLimitRecord(int fileNo, long recordNo) {
    std::string bytes;
    const bool read = ReadBytes(fileNo, recordNo, bytes);
    Limit = DecodeLimitRecord(bytes);
    return read;
}

platform::Status ArRecords::WriteLimitRecord(int fileNo, long recordNo) {
    return WriteBytes(fileNo, recordNo, EncodeLimitRecord(Limit));
}

// One body serves both overloads, as the type of source picks the matching ReadTermsRecord. A zero
// code returns before any read and leaves Terms as it was; code "3" reads record 3 into Terms.
template <typename Source>
std::string ArRecords::TermsTextFrom(const Source& source, const std::string& termsCode) {
    if (base::DecimalReal::FromText(termsCode).IsZero()) return std::string(kDueUponReceipt);
    ReadTermsRecord(source, data::NumericValueOf(termsCode));
    return TermsTextOf(Terms);
}

std::string ArRecords::TermsText(int fileNo, const std::string& termsCode) {
    return TermsTextFrom(fileNo, termsCode);
}

std::string ArRecords::TermsText(const TableCopy& table, const std::string& termsCode) {
    return TermsTextFrom(table, termsCode);
}

// Borrows fileNo for a single read and closes it at the end, so the caller must not be using that
// number for another file. On either path read runs once, and it must not keep the view, because
// the buffer dies with this call.
template <typename Read>
void ArRecords::ReadTableRecord(int entry, int fileNo, long recordNo, Read read) {
    data::FilePaths paths;
    data::PrepareFileNames(table_, entry, paths);
    if (!files_.Open(fileNo, paths.DataPath, platform::FileMode::RandomRead, paths.RecordLength)) {
        // A missing table reads as an empty record.
        screen::ShowFileError(screen_, paths.DataPath);
        read(std::string_view());
        // This early return skips the release at the end, so the name is cleared from the network
        // log here.
        network_.ClearFile(paths.DataPath);
        return;
    }
    std::string bytes;
    ReadBytes(fileNo, recordNo, bytes);
    read(std::string_view(bytes));
    files_.Close(fileNo);
    network_.ClearFile(paths.DataPath);
}

base::DecimalReal ArRecords::ComputeRateCharge(int fileNo, const std::string& fallbackCode,
                                               const std::string& rateCode,
                                               const base::DecimalReal& amount) {
    const long recordNo = RateRecordNumber(fallbackCode, rateCode);
    // Rate keeps its earlier content on this path, so it belongs to the returned charge only when
    // a record number was found.
    if (recordNo == 0) return base::DecimalReal();
    ReadTableRecord(kRateFileEntry, fileNo, recordNo,
                    [this](std::string_view bytes) { Rate = DecodeRateRecord(bytes); });
    // Rates of 0.04, 0.02 and 0 turn an amount of 50.00 into 3.00. An unreadable record decodes to
    // zero rates, and the charge is then 0.
    return RateChargeOf(Rate, amount);
}

base::DecimalReal ArRecords::LookupLimitAmount(int fileNo, const std::string& limitCode) {
    const long recordNo = LimitRecordNumber(limitCode);
    if (recordNo == 0) return kNoLimitAmount;
    ReadTableRecord(kLimitFileEntry, fileNo, recordNo,
                    [this](std::string_view bytes) { Limit = DecodeLimitRecord(bytes); });
    // An unreadable record gives 0 here, the opposite of the 999999 returned for a code without a
    // limit.
    return Limit.LimitAmount;
}

}  // namespace kw::data
