#pragma once
// The walk over every customer in code order that the build and the zeroing
// share, with the customer file and the billing-center files open around it.
#include <functional>

#include "bilctr/BilctrSession.h"

namespace kw::bilctr {

// How the billing-center data file "Kwc3.Mas" is opened for a walk.
enum class BillingCenterData {
    Write,          // read and write (created when missing): the build
    ReadIfPresent,  // read only, and only when it exists: the zeroing
};

enum class WalkOutcome {
    Done,               // the work went through to its end
    Incomplete,         // the work stopped early (a kit error, a failed step)
    DataFileNotOpened,  // "Kwc3.Mas" could not be opened for writing; nothing was walked
};

// Opens the customer file (with its size updated) and the billing-center
// index and data file, runs the work, then closes and releases them all.
// The work returns false when it did not get through.
WalkOutcome WalkCustomers(BilctrSession& session, BillingCenterData data,
                          const std::function<bool()>& work);

// Visits every customer of the open customer file in the order of key 1: the
// record is read into the working copy, then step(record) runs; the current
// key and record are restored after it, so the step may use the index. A
// step returning false stops the visit. True when every customer was visited
// (the index ended normally).
bool VisitCustomers(BilctrSession& session, const std::function<bool(int record)>& step);

// Closes the billing-center index and data file and releases the data file.
void CloseBillingCenterFiles(BilctrSession& session);

}  // namespace kw::bilctr
