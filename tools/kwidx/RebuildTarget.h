#pragma once
// Which index kwidx rebuild is asked for, and whether it can be rebuilt: the
// customer index of the file table and the billing-center index Kwc3.Idx
// can (their keys follow from their records alone); the ticket and A/R item
// indexes cannot, and are refused with the reason.
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "tools/installation/Installation.h"
#include "tools/installation/RecordKeys.h"

namespace kw::kwidx {

// What is rebuilt: the data file and the keys of its records.
struct RebuildTarget {
    std::string indexName;  // DOS name
    std::string dataName;   // DOS name
    int recordLength = 0;
    int keyLength = 0;
    int keyNumbers = 0;
    bool (*holdsNothing)(std::string_view) = nullptr;
    installation::FormedKeys (*keysOf)(std::string_view) = nullptr;
};

// The target of the index named by arg (a path, or a DOS name such as
// C:KWC1.IDX, matched without regard to case), or why it cannot be rebuilt.
platform::Result<RebuildTarget> RebuildTargetFor(const installation::Installation& inst,
                                                 const std::string& arg);

}  // namespace kw::kwidx
