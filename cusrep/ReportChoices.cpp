/*
 * Holds the texts indexed directly by CustomerSelection and ReportFormat, so entry 0 is an empty
 * filler and the order must follow those numbers.
 */
#include "cusrep/ReportChoices.h"

namespace kw::cusrep {

const std::array<const char*, 4> kCustomerSelectionTexts = {
    "", "Cash Customers           ", "Account Customers        ", "Cash & Account Customers "};

const std::array<const char*, 6> kReportFormatTexts = {
    "",
    "Labels / Rolodex / VIP Cards ",
    "Address Only                 ",
    "Address - Detail             ",
    "Address - A/R                ",
    "Address - Detail - A/R       "};

}  // namespace kw::cusrep
