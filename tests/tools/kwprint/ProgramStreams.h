#pragma once
// Print streams produced by the customer report program's own print code
// (PrintCustomerReport and PrintLabels through a report run) on a small
// installation, for a printer type.
#include <string>

#include "cusrep/ReportFixture.h"
#include "cusrep/ReportRun.h"
#include "print/PrinterControl.h"

namespace kw::render::test {

class ProgramStreams : public cusrep::testing::ReportInstallation {
  public:
    explicit ProgramStreams(int printerType) {
        ctx->shared.PrinterType = printerType;
        print::SelectPrinter(ctx->printerStrings, printerType);
    }

    // A customer with a seven-digit telephone code and a whole address.
    data::CustomerRecord Customer(const std::string& code, const std::string& last,
                                  const std::string& first, const std::string& type) {
        data::CustomerRecord c = cusrep::testing::MakeCustomer(code, last, type, "SPRINGFIELD");
        c.FirstName = first;
        c.Address1 = "12 ELM STREET";
        c.State = "MA";
        c.Zip = "01101";
        c.YtdSales = base::DecimalReal::FromText("1234.5");
        c.CurrentBalance = base::DecimalReal::FromText("175.5");
        return c;
    }

    // The bytes a report run of the format (2 to 5) sends to the printer.
    std::string Report(int format) {
        session->choices.ReportFormat = format;
        cusrep::RunReport(*session);
        return Printed();
    }

    // The bytes of a label run: kind 1 mailing labels, 2 rolodex, 3 V.I.P. cards.
    std::string Labels(int kind, int lines, int margin, const std::string& barcode = "Y") {
        auto& choices = session->choices;
        choices.ReportFormat = 1;
        choices.LabelKind = kind;
        choices.BarcodePhone = barcode;
        choices.LabelMargin = margin;
        choices.LabelLines = lines;
        choices.PrintAllCustomers = "Y";
        cusrep::RunReport(*session);
        return Printed();
    }
};

}  // namespace kw::render::test
