#pragma once
// The two field tables of the customer reports: where each sort option and
// each include option of the selection menus lies in the customer record,
// and how the sort kit compares it.
#include <array>
#include <string>

namespace kw::cusrep {

struct SortField {
    std::string name;  // shown after the key's number and in the report heading
    int position;      // 1-based byte position in the customer record
    int length;
    char type;         // 'A' text, 'H' binary (the 4-byte number form)
};

struct IncludeField {
    std::string name;  // exactly as stored, trailing blanks included
    int position;
    int length;
    char type;
    char comparison;   // 'E' equal, 'G' greater, 'L' less
};

constexpr int kSortOptions = 17;
constexpr int kIncludeOptions = 16;
constexpr int kFixedIncludeRow = 17;  // the status condition every run begins with

// Rows 1-17 (row 0 unused).
const std::array<SortField, kSortOptions + 1>& SortFieldTable();
// Rows 1-17 (row 0 unused); row 17 is the fixed status condition.
const std::array<IncludeField, kFixedIncludeRow + 1>& IncludeFieldTable();

// The row of an option number given as digits ("1".."17"); row 1 for anything else.
const SortField& SortFieldOf(const std::string& number);
const IncludeField& IncludeFieldOf(const std::string& number);

}  // namespace kw::cusrep
