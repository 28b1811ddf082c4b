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

// The third heading line: the include line, and the selection title from
// column 124 - its length - 1; an include line that reaches that column is
// followed by one blank and the title, and cut where the line would pass
// column 124. Never more than one line.
std::string IncludeHeadingLine(const std::string& includeLine, const std::string& title);

class ReportPage {
  public:
    explicit ReportPage(CusrepSession& session);

    // The four heading lines; PageNumber + 1, LineCount := 4.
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
