#pragma once
// The drop-in selects of a ticket listing: which drop-in tickets count as
// listable open work.
#include <string>

#include "data/TicketRecord.h"

namespace kw::data {

// The answers of the drop-in ticket questions that the selects use.
struct DropInSelects {
    std::string CompletedOnly;        // "Y": only tickets with a completion date
    std::string DueDateFilter = "N";  // "Y": only tickets due up to DueDate
    std::string DueDate;              // six digits MMDDYY
};

// A drop-in ticket passes when, with CompletedOnly "Y", its completion date is
// not blank, and, with DueDateFilter "Y", its due date is blank or not after
// DueDate. Dates are compared year first with the two-digit-year window
// (83-99 before 00-82).
bool PassesDropInSelects(const TicketRecord& ticket, const DropInSelects& selects);

}  // namespace kw::data
