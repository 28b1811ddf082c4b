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
    // A build writes its files under these names beside the files in use and
    // puts them in their place only when they are complete.
    std::string NewIndexName() const { return BillingCenterDrive + "Kwc3New.Idx"; }
    std::string NewMapName() const { return BillingCenterDrive + "Kwc3New.Map"; }
    std::string NewDataName() const { return BillingCenterDrive + "Kwc3New.Mas"; }
};

}  // namespace kw::bilctr
