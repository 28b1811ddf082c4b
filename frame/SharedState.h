#pragma once
// The site facts and date a program's start-up fills and the rest of the run reads.
#include <array>
#include <string>

#include "data/FileTable.h"

namespace kw::frame {

// SiteInfo entries by index.
enum SiteInfoIndex : int {
    kSiteTelephone = 0,
    kSiteBusinessName = 1,
    kSiteAddress1 = 2,
    kSiteAddress2 = 3,
    kSiteHomeBranch = 4,
    kSiteCityLine = 5,
    kSiteStationCount = 6,
    kSiteWorkstationNumber = 7,
    kSiteStationOptions = 8,
    kSiteStationField2 = 10,
    kSiteStationField3 = 11,
    kSiteStatement13 = 13,
    kSiteStatement14 = 14,
    kSiteStatement15 = 15,
};

struct SharedState {
    std::string TodayDate;                // "mm/dd/yy"
    std::array<std::string, 17> SiteInfo; // site and workstation facts, indexes 0-16
    data::FileTable FileTable;
    std::string BellChar = "\a";
    std::string BoldOn = "\x1b[1m";
    std::string CurrentFileName;
    std::string ExitProgram;
    int PrinterType = 0;

    const std::string& HomeBranch() const { return SiteInfo[kSiteHomeBranch]; }
    const std::string& StationCount() const { return SiteInfo[kSiteStationCount]; }
    const std::string& WorkstationNumber() const { return SiteInfo[kSiteWorkstationNumber]; }
    const std::string& StationOptions() const { return SiteInfo[kSiteStationOptions]; }
    const std::string& BusinessName() const { return SiteInfo[kSiteBusinessName]; }
};

}  // namespace kw::frame
