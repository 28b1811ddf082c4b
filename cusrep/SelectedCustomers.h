#pragma once
// The walk of a run's result file: the selected customers in sorted order.
#include "cusrep/CusrepSession.h"

namespace kw::cusrep {

class SelectedCustomers {
public:
    // The result file is open as file 3 and holds count record numbers.
    SelectedCustomers(CusrepSession& session, int count) : session_(session), count_(count) {}

    int Count() const { return count_; }
    // Reads entry i (1 to Count) of the result file and that customer into the
    // customer working record (session.data.customerState.Customer).
    void Read(int i);
    // The kind filter: an account customer in a cash run, or a cash customer
    // in an account run, is skipped.
    bool PassesKindFilter() const;

private:
    CusrepSession& session_;
    int count_;
};

}  // namespace kw::cusrep
