#include "stmprt/CustomerPanel.h"

#include "data/CustomerKeys.h"
#include "print/PrintTemplate.h"
#include "screen/Messages.h"
#include "screen/TextFormat.h"

namespace kw::stmprt {
namespace {

const std::string kLabelBlanks(30, ' ');

}  // namespace

std::string PanelCodeText(const std::string& code) {
    // Padded so that every piece exists; the fields cut and pad the rest.
    const std::string padded = code + "          ";
    if (!data::LeadingCodeValue(code).IsZero())
        return print::FormatTemplate("\\ \\_-\\     \\",
                                     {padded.substr(0, 3), padded.substr(3, 7)});
    return print::FormatTemplate("\\     \\ \\ \\", {padded.substr(0, 7), padded.substr(7, 3)});
}

void ShowCustomerPanel(StatementSession& session) {
    screen::Screen& s = session.ctx.screen;
    const data::CustomerRecord& c = session.data.customerState.Customer;
    screen::PrintAtAttr(s, 3, 5, "Code:" + kLabelBlanks, 0);
    screen::PrintAtAttr(s, 4, 5, "Name:" + kLabelBlanks, 0);
    s.video.SetAttribute(1);
    screen::PrintAt(s, 3, 10, std::string(25, ' '));
    // The code stands out: the page shows it bright, as the terminal's bold
    // sequence asks, without writing the sequence's bytes into the cells.
    screen::PrintAt(s, 3, 10, PanelCodeText(c.Code));
    screen::PrintAt(s, 4, 10, c.LastName + " " + c.FirstName);
    std::string balance;
    int width = 6;
    base::DecimalReal value = c.CurrentBalance;
    screen::FormatDecimal(balance, width, 2, value);
    screen::PrintAt(s, 3, 25, "Balance:" + balance);
    screen::PrintAt(s, 3, 45, "Bill Cyc:" + c.BillCycle);
    screen::PrintAt(s, 4, 45, "Bill Mes:" + c.MessageCode);
    screen::PrintAt(s, 3, 60, "Term Code:" + c.TermsCode);
    screen::PrintAt(s, 4, 60, "Fin. Chrg:" + c.FinanceChargeToggle);
}

}  // namespace kw::stmprt
