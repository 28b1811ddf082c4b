#pragma once
// Small text helpers of the report headings, lines and the sort command.
#include <string>
#include <string_view>

#include "base/Dates.h"

namespace kw::cusrep {

// The width of a report line, and its line of dashes.
constexpr int kReportWidth = 124;
inline std::string DashLine() { return std::string(kReportWidth, '-'); }

// The text without blanks at either end.
std::string TrimBlanks(std::string_view text);
// The text in upper case (ASCII letters).
std::string UpperCase(std::string_view text);
// The display form of a stored date (FormatDate: mm/dd/yy from its first six
// characters, 00/00/00 when they are blank).
std::string DisplayDate(base::DateTexts& texts, std::string date);

}  // namespace kw::cusrep
