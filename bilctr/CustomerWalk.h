#pragma once
// The walk over every customer in code order that the build and the zeroing
// share, with the customer file and the billing-center files open around it.
#include <functional>

#include "bilctr/BilctrSession.h"
#include "data/IndexWalk.h"

namespace kw::bilctr {

// Which billing-center files a walk opens, and how.
enum class BillingCenterFiles {
    New,            // the build's new files (read and write): the caller holds the build's lock
    ReadIfPresent,  // the files in use, the data file only to read and only when it exists,
                    // opened under the shared lock (waiting for a build to end): the zeroing
};

enum class WalkOutcome {
    Done,               // the work went through to its end
    Incomplete,         // a step of the work failed (the kit has shown why)
    CutShort,           // the customer index stopped the walk (see the WalkEnd)
    DataFileNotOpened,  // the billing-center data file could not be opened; nothing was walked
    NotLocked,          // the billing-center files could not be locked; nothing was walked
};

struct CustomerWalkEnd {
    WalkOutcome outcome = WalkOutcome::Done;
    data::WalkEnd walk;  // for CutShort
};

// Opens the customer file (with its size updated) and the billing-center
// index and data file, runs the work, then closes and releases them all.
CustomerWalkEnd WalkCustomers(BilctrSession& session, BillingCenterFiles files,
                              const std::function<CustomerWalkEnd()>& work);

// Visits every customer of the open customer file in the order of key 1: the
// record is read into the working copy, then step(record) runs; the walk goes
// on from the whole key and record it stood on, so the step may use the
// index. A step returning false stops the visit (Incomplete).
CustomerWalkEnd VisitCustomers(BilctrSession& session, const std::function<bool(int record)>& step);

// Closes the billing-center index and data file and releases the data file.
void CloseBillingCenterFiles(BilctrSession& session, const std::string& dataName);

}  // namespace kw::bilctr
