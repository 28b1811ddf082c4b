#pragma once
// The state of the billing-center program for its whole run: the program
// context and data services, and the drive the billing-center files live on.
#include <string>

#include "frame/ProgramContext.h"
#include "frame/ProgramData.h"

namespace kw::bilctr {

// The fixed file numbers: the customer file and the billing-center file.
constexpr int kCustomerFileNo = 1;
constexpr int kBillingCenterFileNo = 2;

// The billing-center file: 22-character keys, 32-byte data records.
constexpr int kBillingCenterKeyLength = 22;
constexpr int kBillingCenterRecordLength = 32;

struct BilctrSession {
    explicit BilctrSession(frame::ProgramContext& context) : ctx(context), data(context) {}
    BilctrSession(const BilctrSession&) = delete;
    BilctrSession& operator=(const BilctrSession&) = delete;

    frame::ProgramContext& ctx;
    frame::ProgramData data;
    std::string BillingCenterDrive;  // drive letter and colon of the customer data file

    std::string IndexName() const { return BillingCenterDrive + "Kwc3.Idx"; }
    std::string MapName() const { return BillingCenterDrive + "Kwc3.Map"; }
    std::string DataName() const { return BillingCenterDrive + "Kwc3.Mas"; }
};

}  // namespace kw::bilctr
