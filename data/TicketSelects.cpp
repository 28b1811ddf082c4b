/*
 * Decides from the completion and due date texts alone whether a ticket is listed; a missing
 * completion date rejects it before the due date is considered.
 */
#include "data/TicketSelects.h"

#include <algorithm>

#include "base/Dates.h"

namespace kw::data {
namespace {

std::string WithoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

bool PassesDropInSelects(const TicketRecord& ticket, const DropInSelects& selects) {
    if (selects.CompletedOnly == "Y" && WithoutBlanks(ticket.CompletionDate).empty()) {
        return false;
    }
    if (selects.DueDateFilter == "Y") {
        const std::string due = ticket.DueDate.substr(0, 6);
        if (WithoutBlanks(due).empty()) return true;
        // As text 123199 would sort after 010100, although it is the earlier date.
        return base::DateSortKey(due) <= base::DateSortKey(selects.DueDate.substr(0, 6));
    }
    return true;
}

}  // namespace kw::data
