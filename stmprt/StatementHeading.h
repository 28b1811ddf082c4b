#pragma once
// The page heading of a statement: the page number, the dates, the terms, the
// customer's address block and the account totals, on pre-printed forms (the
// data only, at the places of the form) or on plain paper (with the words,
// rules and column headings). Both layouts are 26 lines.
#include <string>

#include "data/CustomerRecord.h"
#include "stmprt/StatementSession.h"

namespace kw::stmprt {

constexpr int kHeadingLines = 26;

// Starts a page: the next page number, BodyLines 1, the customer's terms text
// (the terms file opened as file 3 and released again), the heading date,
// then the heading of the stored layout.
void PrintHeading(StatementSession& session);

// LastName, or FirstName + " " + LastName when there is a first name.
std::string CustomerNameText(const data::CustomerRecord& customer);

// The two lines under Address1: Address2 and the city line, or the city line
// and "" when there is no Address2. The city line is City + ", " + State +
// ".   " + the zip, a zip longer than 5 written as 5 + "-" + the rest.
struct AddressLines {
    std::string Second;
    std::string City;
};
AddressLines CustomerAddressLines(const data::CustomerRecord& customer);

// Plain paper: "Terms: " + the terms text, right-justified in 24, and the
// heading date with "Date: " placed so that its colon stands under the
// colon of "Terms:".
struct TermsColumn {
    std::string Text;
    std::string HeadingDate;
};
TermsColumn PlainTermsColumn(const std::string& termsLine, const std::string& statementDate);

}  // namespace kw::stmprt
