#pragma once
// The choices of one customer report run, as the selection screens leave
// them for the sort, the report and the label printing.
#include <array>
#include <string>

namespace kw::cusrep {

struct IncludeCondition {
    std::string option;  // include option number "1".."16", or "17" for the fixed status row
    std::string value;   // the value to compare with
};

struct ReportChoices {
    int CustomerSelection = 0;  // 1 cash, 2 account, 3 cash and account customers
    int ReportFormat = 0;       // 1 labels/cards, 2 address, 3 + detail, 4 + A/R, 5 + detail + A/R
    std::array<std::string, 4> SortChoice{"", "1", "", ""};  // 1-3: sort option numbers as digits
    int SortCount = 1;
    std::array<IncludeCondition, 5> IncludeChoice{};  // 1-4; row 1 is ("17", "O")
    int IncludeCount = 1;

    // The ticket answers.
    std::string PrintAllCustomers = "Y";
    std::string ListPickUps = "N";
    std::string ListDropIns = "N";
    bool PageEjectOnChange = false;
    std::string CompletedOnly;      // "" acts as "N"
    std::string DueDateFilter = "N";
    std::string DueDate;            // MMDDYY

    // The label answers (report format 1).
    int LabelKind = 0;              // 1 mailing labels, 2 rolodex cards, 3 V.I.P. cards
    std::string BarcodePhone = "N";
    int LabelMargin = 0;
    int LabelLines = 10;

    // Only customers with active drop-ins, or tickets to list: the ticket file is needed.
    bool NeedsTicketFile() const {
        return PrintAllCustomers == "N" || ListPickUps == "Y" || ListDropIns == "Y";
    }
};

// The texts of the selection menus, shared with the report headings.
extern const std::array<const char*, 4> kCustomerSelectionTexts;  // 1-3
extern const std::array<const char*, 6> kReportFormatTexts;       // 1-5

}  // namespace kw::cusrep
