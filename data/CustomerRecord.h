#pragma once
// The customer master record (KWC1): the working copy of its fields, the
// values of a new record, and the packing of the working copy into the
// 248-byte record and back.
//
// Record layout (1-based positions): text fields are blank-padded, stored
// left- or right-justified; numeric fields hold the 4-byte record form of a
// DecimalReal; bytes 243-248 are reserved and never touched by the working copy.
#include <string>
#include <string_view>

#include "base/DecimalReal.h"

namespace kw::data {

constexpr int kCustomerRecordLength = 248;

struct CustomerRecord {
    std::string Status;                       //   1, 1, left
    std::string Code;                         //   2, 10, left (code rule on read)
    std::string LastName;                     //  12, 30, left
    std::string FirstName;                    //  42, 15, left (trailing blanks removed on read)
    std::string Address1;                     //  57, 25, left
    std::string Address2;                     //  82, 20, left
    std::string City;                         // 102, 15, left
    std::string State;                        // 117, 2, left
    std::string Zip;                          // 119, 9, left
    std::string Route;                        // 128, 6, left
    std::string CustomerType;                 // 134, 2, left: "C" cash, "A" account
    std::string Spare1;                       // 136, 2, right
    std::string BillCycle;                    // 138, 2, right
    std::string AccountRep;                   // 140, 2, right
    std::string Branch;                       // 142, 2, right
    std::string ClassCode;                    // 144, 2, right
    std::string Release;                      // 146, 1, left
    std::string MessageCode;                  // 147, 2, right
    std::string TermsCode;                    // 149, 2, right
    std::string TaxCode;                      // 151, 2, right
    std::string CreditLimitCode;              // 153, 2, right
    std::string Reference;                    // 155, 15, left (read unchanged)
    std::string RollDate;                     // 170, 6, left (read unchanged)
    std::string LastPaymentDate;              // 176, 6, left (read unchanged)
    std::string FinanceChargeToggle;          // 182, 1, left (read unchanged)
    base::DecimalReal CurrentPayments;        // 183
    base::DecimalReal YtdSales;               // 187
    base::DecimalReal YtdPieces;              // 191
    base::DecimalReal PtdSales;               // 195
    base::DecimalReal PtdPieces;              // 199
    base::DecimalReal PtdFinanceCharges;      // 203
    base::DecimalReal PreviousBalance;        // 207
    base::DecimalReal CurrentBalance;         // 211
    base::DecimalReal CurrentCharges;         // 215
    base::DecimalReal Age1;                   // 219
    base::DecimalReal Age2;                   // 223
    base::DecimalReal Age3;                   // 227
    base::DecimalReal YtdFinanceCharges;      // 231
    base::DecimalReal CurrentFinanceCharges;  // 235
    base::DecimalReal Spare2;                 // 239

    friend bool operator==(const CustomerRecord&, const CustomerRecord&) = default;
};

// The customer code rule: a code whose first 7 characters read as a number
// above 0 is a telephone key and is trimmed at both ends; any other code keeps
// all its stored characters. Every reader of a stored customer code uses it.
std::string CodeByCodeRule(std::string_view stored);

// Sets every field to the value of a new record. AccountRep takes the first
// two characters of todayDate ("mm/dd/yy"), Branch the home branch.
void ClearCustomer(CustomerRecord& customer, const std::string& todayDate,
                   const std::string& homeBranch);

// Unpacks a record buffer into the working copy. A buffer shorter than 248
// bytes reads as if padded: texts with blanks, numbers with zero bytes.
void UnpackCustomer(const std::string& buffer, CustomerRecord& customer);
// One text field of a record buffer (LastName, FirstName, ...), read as
// UnpackCustomer reads it, for a reader that needs only that field.
std::string UnpackCustomerText(std::string_view buffer, std::string CustomerRecord::*member);

// Packs the working copy into bytes 1-242 of the buffer, which is first made
// at least 248 bytes long with blanks; the reserved bytes and any bytes
// beyond 248 keep what the buffer holds.
void PackCustomer(const CustomerRecord& customer, std::string& buffer);

// The account balances (previous and current balance, payments, charges,
// the three finance-charge figures and the three ages): set to zero in the
// working copy, and packed into a record buffer without touching any other
// byte of it (a record read back keeps every other byte as it is on disk).
void ZeroBalances(CustomerRecord& customer);
void PackBalances(const CustomerRecord& customer, std::string& buffer);

}  // namespace kw::data
