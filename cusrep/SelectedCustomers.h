#pragma once
// The walk of a run's result file: the selected customers in sorted order.
#include <optional>
#include <string>

#include "cusrep/CusrepSession.h"

namespace kw::cusrep {

class SelectedCustomers {
  public:
    // The result file is open as file 3 and holds count record numbers.
    SelectedCustomers(CusrepSession& session, int count) : session_(session), count_(count) {}

    int Count() const { return count_; }
    // Reads entry i (1 to Count) of the result file and that customer into the
    // customer working record (session.data.customerState.Customer). An entry
    // or customer that cannot be read is shown as a file error and leaves an
    // empty working record; the result is then false.
    bool Read(int i);
    // The kind filter: an account customer in a cash run, or a cash customer
    // in an account run, is skipped; so is an entry that could not be read.
    bool PassesKindFilter() const;

  private:
    // The result file's entries, read whole at the first Read (at most 65,535
    // record numbers of 2 bytes); none when it could not be read.
    const std::optional<std::string>& Entries();

    CusrepSession& session_;
    int count_;
    bool lastReadFailed_ = false;
    bool loaded_ = false;
    std::optional<std::string> entries_;
};

}  // namespace kw::cusrep
