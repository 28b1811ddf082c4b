/*
 * Holds the fixed places of the sort and include fields in the customer record and turns an option
 * number into its table row. The row index is the option number itself, so rows cannot be
 * reordered without changing what a number means. Fields found in both tables have the same
 * position and length in each, so a change of the record layout has to be made twice.
 */
#include "cusrep/FieldTables.h"

#include "data/FileTable.h"

namespace kw::cusrep {

const std::array<SortField, kSortOptions + 1>& SortFieldTable() {
    static const std::array<SortField, kSortOptions + 1> table = {{
        {"", 0, 0, 'A'},
        {"Code", 2, 10, 'A'},
        {"Name", 12, 45, 'A'},
        {"City", 102, 15, 'A'},
        {"Zip", 119, 9, 'A'},
        {"Release", 146, 1, 'A'},
        {"Branch", 142, 2, 'A'},
        {"Tax", 151, 2, 'A'},
        {"Class", 144, 2, 'A'},
        {"Acc Rep", 140, 2, 'A'},
        {"Route", 128, 6, 'A'},
        {"Reference", 155, 15, 'A'},
        {"Ytd Sales", 187, 4, 'H'},
        {"Bill Cyc", 138, 2, 'A'},
        {"Terms", 149, 2, 'A'},
        {"Message", 147, 2, 'A'},
        {"Cred Lim", 153, 2, 'A'},
        {"F.C. Tog", 182, 1, 'A'},
    }};
    return table;
}

const std::array<IncludeField, kFixedIncludeRow + 1>& IncludeFieldTable() {
    static const std::array<IncludeField, kFixedIncludeRow + 1> table = {{
        {"", 0, 0, 'A', 'E'},
        {"City", 102, 15, 'A', 'E'},
        {"Zip Code   ", 119, 9, 'A', 'E'},
        {"Release    ", 146, 1, 'A', 'E'},
        {"Branch     ", 142, 2, 'A', 'E'},
        {"Tax        ", 151, 2, 'A', 'E'},
        {"Class      ", 144, 2, 'A', 'E'},
        {"Acc Rep    ", 140, 2, 'A', 'E'},
        {"Route      ", 128, 6, 'A', 'E'},
        {"Ref", 155, 15, 'A', 'E'},
        {"Ytd Sales >", 187, 4, 'H', 'G'},
        {"Ytd Sales <", 187, 4, 'H', 'L'},
        {"Bill Cycle ", 138, 2, 'A', 'E'},
        {"Terms      ", 149, 2, 'A', 'E'},
        {"Message    ", 147, 2, 'A', 'E'},
        {"Cred Limit ", 153, 2, 'A', 'E'},
        {"F.C. Toggle", 182, 1, 'A', 'E'},
        {"XX", 1, 1, 'A', 'E'},
    }};
    return table;
}

const SortField& SortFieldOf(const std::string& number) {
    long row = data::NumericValueOf(number);
    // The range test keeps the index inside the array: 18 or 0 gives row 1, Code.
    return SortFieldTable()[row >= 1 && row <= kSortOptions ? row : 1];
}

const IncludeField& IncludeFieldOf(const std::string& number) {
    long row = data::NumericValueOf(number);
    // The limit is the fixed row, not the 16 menu options, so 17 finds the status condition
    // instead of falling back to City.
    return IncludeFieldTable()[row >= 1 && row <= kFixedIncludeRow ? row : 1];
}

}  // namespace kw::cusrep
