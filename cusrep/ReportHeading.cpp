/*
 * Builds the heading texts of a customer report and starts its pages. The constructor fixes the
 * titles and the sort and include lines from the session's choices, so these must be complete by
 * then; each page start sends a form feed and then prints the heading. PageNumber and LineCount
 * carry over between calls, and the code printing the page body adds its own lines to LineCount.
 */
#include "cusrep/ReportHeading.h"

#include <cmath>

#include "base/DecimalReal.h"
#include "cusrep/FieldTables.h"
#include "cusrep/ReportText.h"

namespace kw::cusrep {
namespace {

constexpr int kDateColumn = 110;

// The column that centres a text on the report line, rounded to a whole column.
int CentreColumn(const std::string& text) {
    // The size becomes a double before the subtraction, so a text longer than the line gives a
    // negative column, not a huge unsigned one. Halves round away from zero: 109 spare columns
    // give 54.5, so 55.
    return static_cast<int>(std::lround((kReportWidth - static_cast<double>(text.size())) / 2));
}

}  // namespace

std::string SortLineOf(const ReportChoices& choices) {
    std::string line = "SORT: ";
    // Slot 0 of SortChoice is unused; the keys start at 1.
    for (int k = 1; k <= choices.SortCount; ++k)
        line += SortFieldOf(choices.SortChoice[k]).name + " > ";
    return line;
}

std::string IncludeLineOf(const ReportChoices& choices, base::DateTexts& dates) {
    std::string line = "INCL: ";
    for (int i = 1; i <= choices.IncludeCount; ++i) {
        const IncludeCondition& condition = choices.IncludeChoice[i];
        // The table stores names with trailing blanks, which would otherwise stand before the "=".
        line += TrimBlanks(IncludeFieldOf(condition.option).name) + "=" + condition.value + "+";
    }
    line += "(ALL=" + choices.PrintAllCustomers + ")(PU=" + choices.ListPickUps +
            ")(DI=" + choices.ListDropIns + ")";
    if (choices.ListDropIns == "Y") {
        line +=
            " (COMP=" + choices.CompletedOnly + ")(DD=" + DisplayDate(dates, choices.DueDate) + ")";
    }
    return line;
}

ReportPage::ReportPage(CusrepSession& session) : session_(session) {
    const ReportChoices& choices = session.choices;
    const int format = choices.ReportFormat;
    const int selection = choices.CustomerSelection;
    // A format outside 1 to 5 gives an empty title instead of a read past the table.
    // PrintCustomerReport later overwrites ReportTitle for the summary page.
    ReportTitle = UpperCase(TrimBlanks(
        format >= 1 && format <= 5 ? kReportFormatTexts[static_cast<size_t>(format)] : ""));
    SelectionTitle = UpperCase(TrimBlanks(
        selection >= 1 && selection <= 3 ? kCustomerSelectionTexts[static_cast<size_t>(selection)]
                                         : ""));
    SortLine = SortLineOf(choices);
    IncludeLine = IncludeLineOf(choices, session.ctx.dates);
}

void ReportPage::PrintHeading() {
    auto& ctx = session_.ctx;
    print::Printer& printer = session_.data.printer;
    // Read again for each heading, so a long run shows the time each page was started.
    base::UpdateClock(ctx.dates, ctx.Clock());
    const std::string& business = ctx.shared.BusinessName();

    printer.Text("TIME:" + ctx.dates.TimeText)
        .Tab(CentreColumn(business))
        .Text(business)
        .Tab(kDateColumn)
        .Text("DATE: " + ctx.shared.TodayDate)
        .EndLine();
    printer.Text(UpperCase(SortLine))
        .Tab(CentreColumn(ReportTitle))
        .Text(ReportTitle)
        .Tab(kDateColumn)
        .Text("PAGE: " + base::DecimalReal::FromInt(PageNumber).ToText())
        .EndLine();
    // The include text whole; an include text that reaches the title's
    // column puts the title on the next line at that column.
    printer.Text(UpperCase(IncludeLine))
        .Tab(kReportWidth - static_cast<int>(SelectionTitle.size()) - 1)
        .Text(SelectionTitle)
        .EndLine();
    printer.Text(DashLine()).EndLine();
    // From here PageNumber is the number of the next page.
    ++PageNumber;
    // Set, not added to: the count restarts with each page, and OnlyHeading() holds until a body
    // line is counted.
    LineCount = kHeadingLines;
}

void ReportPage::NewPage() {
    session_.data.printer.FormFeedLine();
    PrintHeading();
}

void ReportPage::FirstPage() {
    session_.data.printer.FormFeedLineAlways();
    PrintHeading();
}

void ReportPage::BreakIfFull() {
    if (LineCount > LinesPerPage) NewPage();
}

}  // namespace kw::cusrep
