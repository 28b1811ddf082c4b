/*
 * Walks the operator through a chain of selection screens and fills session.choices step by step,
 * then hands the session to the report runner. Each step returns true to go on and false for Esc,
 * and RunCustomerReports turns that answer into the next or an earlier step. Later steps read what
 * earlier ones stored: the customer kind limits the formats, sort keys and include options
 * offered, and the format decides whether labels are asked. Include values follow one path of
 * treating, checking and aligning, shared by the on-screen prompt and by values given elsewhere,
 * so both are kept in the same form.
 */
#include "cusrep/Selection.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "cusrep/FieldTables.h"
#include "cusrep/LabelQuestions.h"
#include "cusrep/SelectionWindows.h"
#include "cusrep/TicketQuestions.h"
#include "base/DecimalReal.h"
#include "data/FileTable.h"
#include "screen/MenuSetup.h"
#include "screen/BoxStyle.h"
#include "screen/FieldEditor.h"
#include "screen/Messages.h"
#include "screen/ScreenSave.h"
#include "screen/TextFormat.h"

namespace kw::cusrep {

namespace {

constexpr int kMaxSortKeys = 3;
constexpr int kMaxIncludeRows = 4;  // the fixed status row and three chosen conditions

// The position in this table is the option number that is stored and that indexes SortFieldTable,
// so the order must match there. The menu letter follows from it: "D  Zip Code" is option 4.
const std::array<const char*, kSortOptions + 1> kSortMenuTexts = {"",
                                                                  "A  Cust Code   ",
                                                                  "B  Last Name   ",
                                                                  "C  City        ",
                                                                  "D  Zip Code    ",
                                                                  "E  Release     ",
                                                                  "F  Branch Code ",
                                                                  "G  Tax Code    ",
                                                                  "H  Class Code  ",
                                                                  "I  Account Rep ",
                                                                  "J  Route       ",
                                                                  "K  Reference   ",
                                                                  "L  Ytd Sales   ",
                                                                  "M  Bill Cycle  ",
                                                                  "N  Terms Code  ",
                                                                  "O  Message Code",
                                                                  "P  Credit Limit",
                                                                  "Q  F C Toggle  "};

// Indexed by include option number, in step with IncludePrompts and IncludeFieldTable. Moving an
// entry here without moving the other two would ask one question and filter on another field.
const std::array<const char*, kIncludeOptions + 1> kIncludeMenuTexts = {"",
                                                                        "A  City        ",
                                                                        "B  Zip         ",
                                                                        "C  Release     ",
                                                                        "D  Branch      ",
                                                                        "E  Tax Code    ",
                                                                        "F  Class Code  ",
                                                                        "G  Account Rep ",
                                                                        "H  Route       ",
                                                                        "I  Reference   ",
                                                                        "J  Ytd Sales > ",
                                                                        "K  Ytd Sales < ",
                                                                        "L  Bill Cycle  ",
                                                                        "M  Terms Code  ",
                                                                        "N  Message Code",
                                                                        "O  Credit Limit",
                                                                        "P  FC Toggle   "};

// The items cash customers are offered: account-only options are neither
// shown nor reachable by typing their letter.
constexpr int kCashFormats = 3;
// The cash limits cut the menus by count, so the account-only options have to stay at the end of
// each table. Twelve keeps A to L, ending with Ytd Sales; eleven include options keep A to K,
// ending with "Ytd Sales < ".
constexpr int kCashSortOptions = 12;
constexpr int kCashIncludeOptions = 11;

// How an include value is checked after it is typed.
enum class Check {
    None,        // free text, only kept from the sort command's field separator
    Number,      // no check: the numeric value is kept
    OneOf,       // one of the characters in `allowed`
    Range,       // numeric value from low to high, refused with the bell
    RangeQuiet,  // the same, refused without a bell
};

// How one include option is asked, checked and kept. The type is passed to the input field and
// also tells NumberKindRefused which texts count as numbers: "PI" for whole numbers, "F" for
// amounts.
struct IncludePrompt {
    const char* bar;       // key-help bar text
    const char* question;  // message line text
    int col;               // column of the field on row 25
    const char* type;
    int width;
    int decimals;
    Check check;
    const char* allowed;  // Check::OneOf
    int low, high;        // Check::Range, Check::RangeQuiet
    bool upper;           // kept in upper case
    bool rightIn2;        // kept right-aligned in 2 characters
};

// One row for each include option, built at the first call and shared afterwards. Row 0 is a
// filler whose pointers are null, so callers must keep the number within 1 to 16 before indexing.
const std::array<IncludePrompt, kIncludeOptions + 1>& IncludePrompts() {
    static const std::array<IncludePrompt, kIncludeOptions + 1> prompts = {{
        {},
        {" Print Customers With City Name = ", "Which City ?", 14, "A", 15, 0, Check::None, "", 0,
         0, true, false},
        {" Print Customers With Zip Code Like ", "Which Zip ? ", 14, "A", 9, 0, Check::None, "", 0,
         0, true, false},
        {" (P,D) Print Customers With Release Code = (P=Pick-Up / D=Delivery ) ", "P OR D ?", 14,
         "A", 1, 0, Check::OneOf, "DP", 0, 0, true, false},
        {" (1-99) Print Customers With Branch Code = ", "Which Branch?", 15, "PI", 2, 0,
         Check::RangeQuiet, "", 1, 99, false, true},
        {" (0-10) Print Customers With Sales Tax Table Code = ", "Which Tax Code?", 17, "PI", 2, 0,
         Check::Range, "", 0, 10, false, true},
        {" Print Customers With Class Code = ", "Which Class?", 14, "A", 2, 0, Check::None, "", 0,
         0, true, true},
        {" Print Customers With Account Rep. Code = ", "Which Acc Rep?", 18, "A", 2, 0, Check::None,
         "", 0, 0, true, true},
        {" Print Customers With Route Description = ", "Which Route?", 14, "A", 6, 0, Check::None,
         "", 0, 0, true, false},
        {" Print Customers With Reference = ", "What Reference?", 17, "A", 15, 0, Check::None, "",
         0, 0, true, false},
        {" Print Customers With Ytd Sales Greater Than ", "What Amount?", 14, "F", 7, 2,
         Check::Number, "", 0, 0, false, false},
        {" Print Customers With Ytd Sales Less Than ", "What Amount?", 14, "F", 7, 2, Check::Number,
         "", 0, 0, false, false},
        {" Print Customers With Billing Cycle Code = ", "Which Bill Cycle?", 19, "A", 2, 0,
         Check::None, "", 0, 0, true, true},
        {" (0-9) Print Customers With Terms Table Code = ", "Which Terms?", 14, "PI", 1, 0,
         Check::Range, "", 0, 9, true, true},
        {" (1-30) Print Customers With Message Table Code = ", "Which Message?", 16, "PI", 2, 0,
         Check::Range, "", 0, 30, true, true},
        {" (0-20) Print Customers With Credit Limit Table Code = ", "Which Credit Limit?", 21, "PI",
         2, 0, Check::Range, "", 0, 20, true, true},
        {" (Y,N) Print Customers With Finance Charge Toggle = ", "Y OR N ? ", 12, "L", 1, 0,
         Check::OneOf, "YN", 0, 0, true, false},
    }};
    return prompts;
}

// The cast to unsigned char matters: std::toupper is undefined for negative values, which a plain
// char above 127 can have.
std::string UpperCase(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// The value typed, as the prompt keeps it before its check.
std::string TreatedValue(const IncludePrompt& p, std::string value) {
    // Upper casing comes before the check because the OneOf lists hold capitals: a typed "y" for
    // the finance charge toggle becomes "Y" and then passes "YN".
    if (p.upper) value = UpperCase(value);
    if (p.check == Check::Number) value = base::DecimalReal::FromText(value).ToPlainText();
    return value;
}

// What a numeric field wants, when the text does not read as it ("a whole
// number", "an amount"); nullptr when it does, or the field is not numeric.
// A whole number is digits; an amount may have a minus sign and a point
// with at most the field's decimals after it.
const char* NumberKindRefused(const IncludePrompt& p, const std::string& text) {
    // Scans the text once, counting all digits and those after the point. For an amount with 2
    // decimals, "-12.50" gives 4 digits and 2 decimals and is taken, while "1.234" gives 3
    // decimals and is refused.
    const std::string type = p.type;
    const bool whole = type == "PI";
    if (!whole && type != "F") return nullptr;
    const char* wanted = whole ? "a whole number" : "an amount";
    // A leading minus is stepped over for amounts only; in a whole number it reaches the loop and
    // is refused there.
    std::size_t at = !whole && !text.empty() && text[0] == '-' ? 1 : 0;
    int digits = 0;
    int decimals = -1;  // digits after the point; -1: no point
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            ++digits;
            // Decimals are counted once a point has been seen. A second point finds decimals no
            // longer negative and falls through to the refusal.
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && !whole && decimals < 0) {
            decimals = 0;
        } else {
            return wanted;
        }
    }
    // Needing at least one digit refuses an empty text, "-" and "." alike; "12." still passes,
    // with no decimals.
    if (digits == 0 || decimals > p.decimals) return wanted;
    return nullptr;
}

// The value right-aligned in 2 where the prompt keeps it so.
void AlignValue(const IncludePrompt& p, std::string& value) {
    // Options without this flag keep the text as it stands. A terms code is typed in one character
    // but kept in two, so "5" becomes " 5".
    if (!p.rightIn2) return;
    int mode = 1;
    screen::PadRight(mode, 2, 0, value);
}

// "1 " + text, "2 " + text ...
std::vector<std::string> NumberedItems(const char* const* texts, int count) {
    // Starts at entry 1 because entry 0 of these tables is unused; the array must therefore hold
    // count + 1 entries.
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) items.push_back(std::to_string(i) + " " + texts[i]);
    return items;
}

std::string CountText(int number) { return base::DecimalReal::FromInt(number).ToText(); }

// Step 1: the customer kind; false when the menu is left with Esc.
bool ChooseCustomers(CusrepSession& session) {
    screen::Screen& s = session.ctx.screen;
    const auto& shared = session.ctx.shared;
    screen::ShowHeader(s, "Customer Master Reports", shared.BusinessName(), shared.TodayDate);
    s.video.ClearToEnd(2, 1);
    screen::SetUpMenu(s.window, "CUSTOMER SELECTION         ",
                      NumberedItems(kCustomerSelectionTexts.data(), 3), 3, 4, 2, 0);
    int chosen = screen::RunMenu(s, "Select Option", "1");
    if (chosen == 0) return false;
    session.choices.CustomerSelection = chosen;
    return true;
}

// Step 2: the report format; false on Esc.
bool ChooseFormat(CusrepSession& session) {
    screen::Screen& s = session.ctx.screen;
    // Kind 1 is the cash run, the same value SelectedCustomers::PassesKindFilter tests. It is
    // tested again in the sort and include steps to shorten their menus.
    const bool cash = session.choices.CustomerSelection == 1;
    screen::SetUpMenu(s.window, "REPORT FORMATS                 ",
                      NumberedItems(kReportFormatTexts.data(), 5), cash ? kCashFormats : 5, 11, 2,
                      5);
    // Slot 1 is what ChooseSortKeys puts back on Esc, so it must be saved before that step draws
    // over this area. The ticket questions use slot 2 and leave this one alone.
    screen::SaveScreenSlot(s, 1, 2, 1, 21, 80);
    int chosen = screen::RunMenu(s, "Select Option", "1");
    if (chosen == 0) return false;
    session.choices.ReportFormat = chosen;
    return true;
}

// Step 3: up to three sort keys; false on Esc (the screen before the format
// menu is back and nothing of this pass is kept).
bool ChooseSortKeys(CusrepSession& session) {
    screen::Screen& s = session.ctx.screen;
    ReportChoices& choices = session.choices;
    // Starting from the defaults keeps keys of an earlier pass from surviving when the operator
    // comes back here and picks fewer.
    choices.SortChoice = ReportChoices{}.SortChoice;
    choices.SortCount = 1;

    screen::SelectBoxStyle(s, 5);
    screen::DrawBox(s, 2, 8, 21, 80, 0);
    const bool cash = choices.CustomerSelection == 1;
    // The unused entry 0 is dropped, so the first item shown is option 1 and the number the menu
    // returns can index the tables directly.
    std::vector<std::string> items(kSortMenuTexts.begin() + 1, kSortMenuTexts.end());
    screen::SetUpMenu(s.window, "SORT OPTIONS    ", items, cash ? kCashSortOptions : kSortOptions,
                      4, 9, 5);
    screen::DrawBox(s, 2, 26, 6, 38, 0);
    screen::PrintAtAttr(s, 2, 27, "SORT BY", 1);

    // Number of keys picked so far. The loop ends at three picks without a Tab, and at Tab or Esc
    // before that.
    int n = 0;
    bool escaped = false;
    while (n < kMaxSortKeys) {
        s.window.CurRow = 1;
        int chosen = screen::RunMenu(
            s,
            "Select no more than" + CountText(kMaxSortKeys - n) + " SORT options, then press <Tab>",
            "123");
        if (chosen == 0) {
            escaped = true;
            break;
        }
        // Tab ends the picking, so the number returned with it is discarded and not taken as one
        // more key. Esc has been handled above by its 0.
        if (s.input.LastEntry == "TAB") break;
        ++n;
        // Choices are numbered from 1 and hold the option number as text. Picking Zip Code first
        // sets n to 1, stores "4" in SortChoice[1] and lists the name on row 3.
        choices.SortChoice[static_cast<std::size_t>(n)] = std::to_string(chosen);
        screen::PrintAtAttr(
            s, n + 2, 27,
            std::to_string(n) + ":" + SortFieldTable()[static_cast<std::size_t>(chosen)].name, 0);
    }
    // Only the choices need resetting, since SortCount is still the 1 set at the start.
    if (escaped) {
        choices.SortChoice = ReportChoices{}.SortChoice;
        screen::RestoreScreenSlot(s, 1);
        return false;
    }
    // Tab without a pick leaves the default sort choices in force with a count of one; the box
    // then shows the name of option 1.
    if (n == 0) {
        n = 1;
        screen::PrintAtAttr(s, 3, 27, "1:" + SortFieldTable()[1].name, 0);
    }
    choices.SortCount = n;
    return true;
}

// Step 4: up to three include conditions after the fixed status row; false
// on Esc (sort and include choices of this pass are dropped).
bool ChooseIncludes(CusrepSession& session) {
    screen::Screen& s = session.ctx.screen;
    ReportChoices& choices = session.choices;
    // Row 1 is reserved for the fixed status condition and is written on each pass, so the
    // operator's own conditions begin at row 2.
    choices.IncludeChoice = {};
    choices.IncludeChoice[1] = {std::to_string(kFixedIncludeRow), "O"};
    choices.IncludeCount = 1;

    const bool cash = choices.CustomerSelection == 1;
    std::vector<std::string> items(kIncludeMenuTexts.begin() + 1, kIncludeMenuTexts.end());
    screen::SetUpMenu(s.window, "INCLUDE OPTIONS", items,
                      cash ? kCashIncludeOptions : kIncludeOptions, 4, 41, 5);
    screen::DrawBox(s, 2, 57, 6, 79, 0);
    screen::PrintAtAttr(s, 2, 58, "INCLUDE ONLY", 1);

    int n = 2;
    bool escaped = false;
    // n is the next free row, not the number picked. With n at 2, 3 and 4 the message offers 3, 2
    // and 1 more options.
    while (n <= kMaxIncludeRows) {
        s.window.CurRow = 1;
        int chosen = screen::RunMenu(s,
                             "Select no more than " + CountText(kMaxIncludeRows + 1 - n) +
                                 " INCLUDE options, then press <Tab>",
                             "123", "Select nothing with <Tab> to print ALL");
        if (chosen == 0) {
            escaped = true;
            break;
        }
        if (s.input.LastEntry == "TAB") break;
        auto& row = choices.IncludeChoice[static_cast<std::size_t>(n)];
        row.option = std::to_string(chosen);
        // The value is asked at once, before n moves on, so a counted row has both its option and
        // an accepted value.
        row.value = IncludeValuePrompt(session, chosen);
        screen::PrintAtAttr(
            s, n + 1, 58,
            IncludeFieldTable()[static_cast<std::size_t>(chosen)].name + "=" + row.value, 0);
        ++n;
    }
    // The sort keys go too because the caller returns to the sort step, not to this one.
    // IncludeCount needs no reset: it is set to 1 above and changed only on success.
    if (escaped) {
        choices.IncludeChoice = {};
        choices.IncludeChoice[1] = {std::to_string(kFixedIncludeRow), "O"};
        choices.SortChoice = ReportChoices{}.SortChoice;
        choices.SortCount = 1;
        return false;
    }
    // The count includes the status row: after two picks n is 4 and the count 3, and after Tab
    // alone it is 1.
    choices.IncludeCount = n - 1;
    return true;
}

// Step 7: true when the printer is ready and the run is to start.
bool PrinterReady(CusrepSession& session) {
    screen::Screen& s = session.ctx.screen;
    // The answer is kept while the prompt's lines are cleared, so the screen is tidied whether or
    // not the run starts.
    bool ready = screen::PrinterReadyPrompt(s, "Ready Printer With Paper...Press <->");
    s.video.ClearToEnd(22, 1);
    return ready;
}

}  // namespace

// The one check behind both IncludeValuePrompt and IncludeValueFromEntry. It expects the value
// after TreatedValue and before AlignValue. Read bell after a refusal only, as it may also be true
// for an accepted value.
bool IncludeValueAccepted(int number, const std::string& value, bool& bell) {
    bell = false;
    if (number < 1 || number > kIncludeOptions) return false;
    const IncludePrompt& p = IncludePrompts()[static_cast<std::size_t>(number)];
    switch (p.check) {
        case Check::None:
            // The sort kit's fields are separated by backslashes: a value
            // holding one would add fields to the sort command.
            bell = true;
            return value.find('\\') == std::string::npos;
        case Check::Number:
            return true;
        case Check::OneOf:
            bell = true;
            // Exactly one character is required, so an empty value is refused as well as a longer
            // one.
            return value.size() == 1 && std::string(p.allowed).find(value[0]) != std::string::npos;
        case Check::Range:
        case Check::RangeQuiet: {
            // Both kinds test the same inclusive limits and differ in the bell alone: branch "0"
            // is refused silently, tax code "11" with a ring, while tax code "10" is accepted.
            bell = p.check == Check::Range;
            long v = data::NumericValueOf(value);
            return v >= p.low && v <= p.high;
        }
    }
    return false;
}

// Asks until the value is accepted; there is no other way out of the loop, so callers need not
// handle a cancelled value.
std::string IncludeValuePrompt(CusrepSession& session, int number) {
    screen::Screen& s = session.ctx.screen;
    // Clamping keeps the index off the filler row: 0 is asked as option 1 and 20 as option 16.
    number = std::clamp(number, 1, kIncludeOptions);
    const IncludePrompt& p = IncludePrompts()[static_cast<std::size_t>(number)];
    for (;;) {
        screen::ShowKeyBar(s, p.bar);
        screen::ShowMessage(s, p.question);
        screen::InputField(s, p.col, 24, p.type, p.width, p.decimals);
        std::string value = TreatedValue(p, s.input.LastEntry);
        bool bell = false;
        if (!IncludeValueAccepted(number, value, bell)) {
            if (bell) s.video.Beep();
            continue;
        }
        // Aligning comes last, so the check sees the value without padding.
        AlignValue(p, value);
        return value;
    }
}

// Applies the tests in a fixed order: option number, length, number form, then the shared check.
// Branch "100" fails on length, "7x" as not a whole number and "0" on its range, while "7" comes
// back as " 7". An empty text is refused for numeric and listed-character options but accepted for
// free text.
platform::Result<std::string> IncludeValueFromEntry(int number, const std::string& typed) {
    if (number < 1 || number > kIncludeOptions) return platform::Error{"no such include option"};
    const IncludePrompt& p = IncludePrompts()[static_cast<std::size_t>(number)];
    // Measured on the text as given, before an amount is rewritten, because the width limits what
    // can be typed.
    if (static_cast<int>(typed.size()) > p.width)
        return platform::Error{"the value is longer than the " + std::to_string(p.width) +
                               " characters of its field"};
    // The prompt's field takes only what its kind allows; a value given
    // elsewhere is held to the same, never read as a number it is not.
    if (const char* kind = NumberKindRefused(p, typed))
        return platform::Error{"\"" + typed + "\" is not " + kind};
    std::string value = TreatedValue(p, typed);
    bool bell = false;
    if (!IncludeValueAccepted(number, value, bell)) {
        switch (p.check) {
            case Check::OneOf: {
                // Joins the permitted characters for the message: "DP" reads "D or P".
                std::string allowed;
                for (const char* a = p.allowed; *a; ++a)
                    allowed += (allowed.empty() ? "" : " or ") + std::string(1, *a);
                return platform::Error{"the value must be " + allowed};
            }
            case Check::Range:
            case Check::RangeQuiet:
                return platform::Error{"the value must be " + std::to_string(p.low) + " to " +
                                       std::to_string(p.high)};
            // Reached by Check::None alone, since Check::Number never refuses; that is why the
            // message can speak of the backslash.
            default:
                return platform::Error{"the value holds a backslash, which the sort command "
                                       "takes as a field separator"};
        }
    }
    AlignValue(p, value);
    return value;
}

const std::array<const char*, kSortOptions + 1>& SortMenuTexts() { return kSortMenuTexts; }
const std::array<const char*, kIncludeOptions + 1>& IncludeMenuTexts() {
    return kIncludeMenuTexts;
}

// A small state machine over the screens, each pass of the loop running one step. Esc on the first
// menu is the only return; a finished, declined or failed run leads back to that menu.
void RunCustomerReports(CusrepSession& session, const ReportRunner& run) {
    enum class Step { Customers, Format, Sort, Include, Tickets, Labels, Printer };
    Step step = Step::Customers;
    for (;;) {
        switch (step) {
            case Step::Customers:
                // Clears all answers of the previous pass, so a new report starts from the
                // defaults even after coming back with Esc.
                session.choices = ReportChoices{};
                if (!ChooseCustomers(session)) {
                    screen::ShowKeyBar(session.ctx.screen, "Please Stand By...");
                    return;
                }
                step = Step::Format;
                break;
            case Step::Format:
                step = ChooseFormat(session) ? Step::Sort : Step::Customers;
                break;
            case Step::Sort:
                step = ChooseSortKeys(session) ? Step::Include : Step::Format;
                break;
            case Step::Include:
                step = ChooseIncludes(session) ? Step::Tickets : Step::Sort;
                break;
            case Step::Tickets:
                if (!TicketQuestions(session)) {
                    // Esc goes back past the include step: the questions frame has replaced both
                    // menus, and the sort step is the one that draws the main box and its list
                    // again.
                    step = Step::Sort;
                } else {
                    // Format 1 is the label format, the one with further questions of its own.
                    step = session.choices.ReportFormat == 1 ? Step::Labels : Step::Printer;
                }
                break;
            case Step::Labels:
                // Esc on the label questions goes back one step, with the sort and include choices
                // still in place.
                step = LabelQuestions(session) ? Step::Printer : Step::Tickets;
                break;
            case Step::Printer:
                // The prompt is shown first; run is tested as well because calling an empty
                // std::function throws.
                if (PrinterReady(session) && run) run(session);
                step = Step::Customers;
                break;
        }
    }
}

}  // namespace kw::cusrep
