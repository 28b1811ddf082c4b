/*
 * Prints a form for each customer that passes the filters, as a mailing label or a card, after
 * setting the printer to the label's length. Each customer is read into the session's customer
 * record, which the tests and the line printing then share. Those lacking a needed name or address
 * are refused on the screen, and the run goes on. The length sent to the printer and the line
 * count given to the print stream come from two functions, which have to agree for each printer
 * type.
 */
#include "cusrep/LabelPrinter.h"

#include <algorithm>

#include "base/DecimalReal.h"
#include "data/TicketIndex.h"
#include "data/TicketRecord.h"
#include "print/Barcode.h"
#include "screen/Messages.h"

namespace kw::cusrep {
namespace {

constexpr int kMailingLabels = 1;
constexpr int kRolodexCards = 2;
constexpr int kVipCards = 3;

constexpr int kNameWidth = 28;      // the name line's share of a form
constexpr int kCityLineWidth = 39;  // the city line, zip from its 23rd character
constexpr int kZipColumn = 23;
// Unescaped, this is a picture of 3 characters, a hyphen and a picture of 7: code 1234567890
// prints as 123-4567890.
constexpr const char* kTelephoneTemplate = "\\ \\-\\     \\";
constexpr int kBarcodeIndent = 4;
constexpr int kBarcodeRows = 4;
constexpr int kPclShortFormLines = 22;  // the short form PrnFormShort keeps on types 7 and 11

const std::string kBadName = "* Bad Name * ";
const std::string kBadCityZip = " * Bad City/Zip * ";

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The numeric value of a text, as a number above 0 or not.
bool ValueAboveZero(const base::DecimalReal& value) {
    return !value.IsZero() && !value.IsNegative();
}

// An empty text counts as blank too, since the search finds nothing in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// One label run: the choices, the print stream and the column every line starts at.
class LabelRun {
  public:
    LabelRun(CusrepSession& session, SelectedCustomers& customers)
        : session_(session),
          customers_(customers),
          choices_(session.choices),
          strings_(session.ctx.printerStrings),
          printer_(session.data.printer),
          screen_(session.ctx.screen),
          printerType_(session.ctx.shared.PrinterType),
          margin_(std::max(choices_.LabelMargin, 1)) {}

    void Run() {
        screen::ShowKeyBar(screen_, " Printing ");
        // Replaced in the session's own printer strings, and before the Control call below, which
        // sends it.
        strings_.PrnFormShort =
            LabelFormLength(printerType_, choices_.LabelLines, strings_.PrnFormShort);
        if (choices_.LabelKind == kMailingLabels) {
            screen_.video.ClearRows(2, 20);
            screen_.video.PlaceCursor(2, 1);
        }
        printer_.Control(strings_.PrnPitchElite).Control(strings_.PrnFormShort);
        printer_.StartForm(LabelFormLines(printerType_, choices_.LabelLines));

        for (int i = 1; i <= customers_.Count(); ++i) {
            // Must come before the tests, which look at the customer just loaded.
            customers_.Read(i);
            const data::CustomerRecord& customer = session_.data.customerState.Customer;
            if (!customers_.PassesKindFilter()) continue;
            // The answer is tested first, so the index is searched only for a run limited to
            // customers with drop-in tickets.
            if (choices_.PrintAllCustomers == "N" &&
                !data::HasTickets(session_.data.index, data::kTicketDropIn, customer.Code,
                                  kTicketFileNo)) {
                continue;
            }
            if (customer.LastName.empty()) {
                Refuse(kBadName, customer);
                continue;
            }
            // Only mailing labels need a city and a zip; cards are printed without them.
            if (choices_.LabelKind == kMailingLabels &&
                (customer.Zip.empty() || customer.City.empty())) {
                Refuse(kBadCityZip, customer);
                continue;
            }
            PrintForm(customer);
        }

        // Holds the refusals on the screen until Esc; a run without any returns at once.
        if (!labelMessage_.empty()) screen::WaitEsc(screen_);
    }

  private:
    bool IsCard() const {
        return choices_.LabelKind == kRolodexCards || choices_.LabelKind == kVipCards;
    }

    void StartLine() { printer_.Tab(margin_); }

    void PrintForm(const data::CustomerRecord& customer) {
        if (IsCard()) {
            // Smith gives S, 35 blanks and Smi, 39 characters in all. The other card has 39
            // blanks, so its underline is as long as the one under the city line.
            const std::string top = choices_.LabelKind == kRolodexCards
                                        ? customer.LastName.substr(0, 1) + std::string(35, ' ') +
                                              customer.LastName.substr(0, 3)
                                        : std::string(39, ' ');
            StartLine();
            printer_.Control(strings_.PrnUnderlineOn)
                .Text(top)
                .Control(strings_.PrnUnderlineOff)
                .EndLine();
        }

        PrintNameLine(customer);
        for (const std::string* address : {&customer.Address1, &customer.Address2}) {
            // A skipped line moves the rest of the address up; the form feed at the end still
            // starts the next customer on a new form.
            if (IsBlank(*address)) continue;
            StartLine();
            printer_.Text(*address).EndLine();
        }
        PrintCityLine(customer);

        const base::DecimalReal codeValue = base::DecimalReal::FromText(customer.Code);
        // Codes with a value of 0 or less get no barcode. What is encoded is the text of the
        // value, not the code as stored.
        if (choices_.BarcodePhone != "N" && ValueAboveZero(codeValue)) {
            printer_.Raw(print::PrintBarcode(strings_, printerType_, codeValue.ToPlainText(),
                                             choices_.LabelMargin + kBarcodeIndent, kBarcodeRows));
        }
        printer_.FormFeedLine();
    }

    void PrintNameLine(const data::CustomerRecord& customer) {
        const std::string name = customer.FirstName.empty()
                                     ? customer.LastName
                                     : customer.FirstName + " " + customer.LastName;
        StartLine();
        // Cut so that the name ends before the telephone: at margin 1 it fills columns 1 to 28 at
        // most, and the telephone starts at 1 + 28 = 29.
        printer_.Text(name.substr(0, kNameWidth));
        const std::string& code = customer.Code;
        if (IsCard() && ValueAboveZero(base::DecimalReal::FromText(code.substr(0, 7)))) {
            // The telephone starts at LabelMargin + 28. Only a 28-character name
            // at margin 0 has passed that column: the telephone then follows on
            // the same line rather than breaking the form with an extra line.
            const int phoneColumn = choices_.LabelMargin + kNameWidth;
            if (printer_.Column() <= phoneColumn) printer_.Tab(phoneColumn);
            // substr(3) would throw on a code shorter than 3 characters, so such a code gets an
            // empty second part.
            printer_.Template(kTelephoneTemplate,
                              {code.substr(0, 3), code.size() > 3 ? code.substr(3) : ""});
        }
        printer_.EndLine();
    }

    void PrintCityLine(const data::CustomerRecord& customer) {
        std::string t = customer.City + "  " + customer.State;
        // Padded to 22 characters so that the zip starts at the 23rd: Salem and OR take 5 + 2 + 2
        // = 9 and get 13 blanks. The max keeps a longer text from being cut; its zip starts
        // further right.
        t.resize(std::max(t.size(), static_cast<std::size_t>(kZipColumn - 1)), ' ');
        // Blanks are added before the cut, so the line is 39 characters long whatever the zip's
        // length.
        t = (t + customer.Zip + std::string(kCityLineWidth, ' ')).substr(0, kCityLineWidth);
        StartLine();
        if (IsCard()) {
            printer_.Control(strings_.PrnUnderlineOn).Text(t).Control(strings_.PrnUnderlineOff);
        } else {
            printer_.Text(t);
        }
        printer_.EndLine();
    }

    // The customer is not printed: the bell, and the refusal with the name on
    // the screen where the cursor stands.
    void Refuse(const std::string& message, const data::CustomerRecord& customer) {
        // Kept beyond this call because Run waits for Esc when it is not empty.
        labelMessage_ = message;
        screen_.video.Beep();
        screen_.video.PrintAtCursor(labelMessage_ + customer.LastName + "," + customer.FirstName,
                                    true);
    }

    CusrepSession& session_;
    SelectedCustomers& customers_;
    const ReportChoices& choices_;
    print::PrinterStrings& strings_;
    print::Printer& printer_;
    screen::Screen& screen_;
    const int printerType_;
    // LabelMargin raised to at least 1, for line starts only; the telephone and the barcode count
    // from LabelMargin itself.
    const int margin_;
    std::string labelMessage_;  // the last refusal of the run
};

}  // namespace

std::string LabelFormLength(int printerType, int labelLines, const std::string& formShort) {
    // A form of no lines sets nothing: the printer keeps its short form length.
    if (labelLines <= 0) return formShort;
    const std::string esc = "\x1b";
    // The count goes out as one byte, not as digits: 33 lines send the byte of value 33.
    if (IsOneOf(printerType, {1, 2, 8, 9, 10})) return esc + "C" + static_cast<char>(labelLines);
    if (IsOneOf(printerType, {3, 6})) return esc + "2" + static_cast<char>(labelLines);
    // These types take digits, counted at 8 to a line: 33 lines give 264, then 263.
    if (IsOneOf(printerType, {4, 5})) {
        return esc + "L," + std::to_string(8 * labelLines) + "," +
               std::to_string(8 * labelLines - 1) + ",$";
    }
    return formShort;
}

int LabelFormLines(int printerType, int labelLines) {
    // Tested before the line count, because LabelFormLength leaves these two types on their short
    // form whatever labelLines says.
    if (IsOneOf(printerType, {7, 11})) return kPclShortFormLines;
    // The types listed are those LabelFormLength has a sequence for; a type added there belongs
    // here too. Where it hands formShort back, the answer is 0.
    if (labelLines <= 0 || !IsOneOf(printerType, {1, 2, 3, 4, 5, 6, 8, 9, 10})) return 0;
    return labelLines;
}

void PrintLabels(CusrepSession& session, SelectedCustomers& customers) {
    LabelRun(session, customers).Run();
}

}  // namespace kw::cusrep
