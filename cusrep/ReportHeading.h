#pragma once
// The pages of a customer report: the run state of the heading (titles, sort
// and include lines, page number, line count) and the new page that the
// report and its ticket listings take when a page is full.
#include <string>

#include "cusrep/CusrepSession.h"
#include "cusrep/ReportText.h"

namespace kw::cusrep {

constexpr int kLinesPerPage = 56;
constexpr int kFormLines = 66;  // the form PrnFormFull sets
constexpr int kHeadingLines = 4;

// "SORT: " and, for each sort key, its name and " > ".
std::string SortLineOf(const ReportChoices& choices);
// "INCL: " and, for each include condition, its trimmed name, "=", the value
// as entered and "+"; then the ticket answers, and the drop-in answers when
// drop-ins are listed.
std::string IncludeLineOf(const ReportChoices& choices, base::DateTexts& dates);

class ReportPage {
  public:
    explicit ReportPage(CusrepSession& session);

    // The four heading lines (five when the include text reaches the
    // selection title's column); PageNumber + 1, LineCount := 4.
    void PrintHeading();
    // A form feed on a line of its own, then the heading.
    void NewPage();
    // The first page of a run with page eject: its form feed is always sent.
    void FirstPage();
    // A new page when LineCount has passed LinesPerPage.
    void BreakIfFull();
    // True while the page holds nothing but its heading.
    bool OnlyHeading() const { return LineCount == kHeadingLines; }

    int LinesPerPage = kLinesPerPage;
    int LineCount = 0;
    int PageNumber = 1;
    std::string ReportTitle;
    std::string SelectionTitle;
    std::string SortLine;
    std::string IncludeLine;

  private:
    CusrepSession& session_;
};

}  // namespace kw::cusrep
