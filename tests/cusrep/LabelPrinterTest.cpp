/*
 * Runs the label printing against a temporary directory and compares the exact bytes that reach
 * the printer file, the screen rows, the bells and the key reads with expected values. LabelRun
 * carries the shared state: its constructor builds a session with plain mailing-label answers, a
 * test then changes the answers and queues keys, SetCustomers writes the input files, and Print
 * runs the labels and returns the printer's bytes. SetCustomers has to come before Print, because
 * it opens the files and sets the count the run goes by. Keys must also be queued before Print,
 * which is where they are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cusrep/CusrepSession.h"
#include "cusrep/LabelPrinter.h"
#include "cusrep/SelectedCustomers.h"
#include "data/CustomerRecord.h"
#include "data/TicketKeys.h"
#include "data/TicketRecord.h"
#include "frame/ProgramContext.h"
#include "print/Barcode.h"
#include "print/PrinterControl.h"
#include "screen/ScreenFixture.h"
#include "support/TempDir.h"

namespace kw::cusrep {
namespace {

// Kept apart from the letters that follow it, because a hex escape takes in every hex digit after
// it: "\x1bC" would be read as one number, not as two characters.
const std::string ESC = "\x1b";

// n must not be negative: the cast would turn it into a huge size and the string constructor would
// throw.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The type comes last with a default, so a row can leave it out; only the ACCOUNT row of the
// print-all test gives another one.
struct Customer {
    std::string code, firstName, lastName, address1, city, state, zip;
    std::string type = "C";
};

// In the expected results kind 1 counts as a drop-in ticket and kind 2 does not.
struct Ticket {
    int kind;
    std::string code, number;
};

// One label run on a temporary installation: the customer file open as file 1,
// the result file (2-byte record numbers, one per customer in the given order)
// as file 3, and when tickets are given the ticket file with its index as file 2.
// The printer device is a file; the screen is a recording display.
class LabelRun {
  public:
    // The printer type is needed here and not later, because the printer strings are selected from
    // it before the session is built.
    explicit LabelRun(int printerType) {
        frame::ProgramEnvironment env;
        env.settings.printer = dir_.File("PRINTER.OUT");
        env.workingDir = dir_.Path();
        env.clock = std::make_unique<screen::testing::FixedClock>(
            platform::DateTime{1995, 1, 31, 14, 5, 0});
        auto display = std::make_unique<screen::testing::RecordingDisplay>();
        // The raw pointers are taken before the moves: the environment, and then the context, own
        // the display and the keys, while the tests still have to reach them.
        display_ = display.get();
        env.display = std::move(display);
        auto keys = std::make_unique<screen::testing::ScriptedKeys>();
        keys_ = keys.get();
        env.keys = std::move(keys);
        ctx_ = std::make_unique<frame::ProgramContext>(std::move(env));
        ctx_->screen.keyTables = screen::testing::DefaultKeyTables();
        // The type is set in two places that must agree: the shared number and the strings
        // selected for it.
        ctx_->shared.PrinterType = printerType;
        print::SelectPrinter(ctx_->printerStrings, printerType);
        session_ = std::make_unique<CusrepSession>(*ctx_);
        // The starting answers, which tests override one by one: mailing labels, no bar code, no
        // margin. Print-all "Y" lets most tests run without a ticket file, and 12 lines is the
        // \x0c seen in the expected form lengths.
        session_->choices.ReportFormat = 1;
        session_->choices.CustomerSelection = 3;
        session_->choices.PrintAllCustomers = "Y";
        session_->choices.LabelKind = 1;
        session_->choices.BarcodePhone = "N";
        session_->choices.LabelMargin = 0;
        session_->choices.LabelLines = 12;
    }
    // The body runs before any member is destroyed, so the files are closed while the temporary
    // directory still exists.
    ~LabelRun() { ctx_->files.CloseAll(); }

    ReportChoices& Choices() { return session_->choices; }
    print::PrinterStrings& Strings() { return ctx_->printerStrings; }
    screen::testing::ScriptedKeys& Keys() { return *keys_; }
    screen::testing::RecordingDisplay& Display() { return *display_; }
    screen::Video& Video() { return ctx_->screen.video; }

    // Writes the customers and the result file that lists them, and leaves both open for the run.
    // A failed ASSERT leaves only this function, not the calling test, which goes on and fails
    // later as well.
    void SetCustomers(const std::vector<Customer>& customers) {
        auto& files = ctx_->files;
        ASSERT_TRUE(files
                        .Open(kCustomerFileNo, "KWC1.DAT", platform::FileMode::Random,
                              data::kCustomerRecordLength)
                        .ok());
        session_->data.customerState.RecordLength = data::kCustomerRecordLength;
        ASSERT_TRUE(files.Open(kResultFileNo, "TSC1.1", platform::FileMode::Random, 2).ok());
        for (std::size_t i = 0; i < customers.size(); ++i) {
            const Customer& c = customers[i];
            data::CustomerRecord record;
            data::ClearCustomer(record, "01/31/95", "1");
            record.Code = c.code;
            record.FirstName = c.firstName;
            record.LastName = c.lastName;
            record.Address1 = c.address1;
            record.City = c.city;
            record.State = c.state;
            record.Zip = c.zip;
            record.CustomerType = c.type;
            std::string buffer;
            data::PackCustomer(record, buffer);
            // Stored in reverse order, so the result file's numbers are what is followed.
            const long recordNo = static_cast<long>(customers.size() - i);
            ASSERT_TRUE(files.WriteRecord(kCustomerFileNo, recordNo, buffer).ok());
            // Low byte first: record 4 is stored as 04 00, and record 258 would be 02 01. The
            // brace list keeps a zero high byte, where a C string would end at it.
            const std::string number = {static_cast<char>(recordNo & 0xFF),
                                        static_cast<char>(recordNo >> 8)};
            ASSERT_TRUE(files.WriteRecord(kResultFileNo, static_cast<long>(i + 1), number).ok());
        }
        count_ = static_cast<int>(customers.size());
    }

    // Builds the index first and the data file second, then reopens the pair the way the run reads
    // it. Each ticket goes in under three keys, and its packed record is held back until the index
    // is done.
    void SetTickets(const std::vector<Ticket>& tickets) {
        Kit("C\\TICKET.IDX\\22\\3\\A\\2");
        std::vector<std::string> records;
        for (const Ticket& t : tickets) {
            data::TicketRecord ticket;
            data::ClearTicket(ticket);
            ticket.Kind = t.kind;
            ticket.Code = t.code;
            ticket.TicketNumber = t.number;
            std::string buffer;
            data::PackTicketFields(ticket, buffer);
            records.push_back(buffer);
            Kit("I\\2\\" + data::TicketKey1(ticket, 0) + "\\" + data::TicketKey2(ticket) + "\\" +
                data::TicketKey3(ticket, ""));
        }
        // Comes after the last insertion and before the ticket file is opened under its own
        // number.
        Kit("K\\2");
        data::FilePaths paths;
        paths.RecordLength = 256;
        paths.DataPath = "TICKET.DAT";
        paths.IndexPath = "TICKET.IDX";
        ASSERT_TRUE(ctx_->files
                        .Open(kTicketFileNo, paths.DataPath, platform::FileMode::Random,
                              paths.RecordLength)
                        .ok());
        // Ticket i becomes record i + 1, in the order its keys were inserted. Both loops must keep
        // that order, since nothing else here ties a key to its record.
        for (std::size_t i = 0; i < records.size(); ++i) {
            ASSERT_TRUE(
                ctx_->files.WriteRecord(kTicketFileNo, static_cast<long>(i + 1), records[i]).ok());
        }
        // The plain random file has to be closed first, because the indexed open uses the same
        // file number.
        ctx_->files.Close(kTicketFileNo);
        session_->data.index.OpenIndexedFile(kTicketFileNo, paths, data::DataAccess::Read);
        // Set by hand, because the ticket file is opened here and not by the session's own steps.
        session_->ticketFileOpen = true;
    }

    // Prints the labels and ends the print job; the bytes the printer received.
    std::string Print() {
        // The run is told count_, not the number of entries in the result file, so the two can be
        // made to differ.
        SelectedCustomers customers(*session_, count_);
        PrintLabels(*session_, customers);
        // The job is ended before the file is read, so that whatever ending it sends is part of
        // the result.
        session_->data.printer.EndJob();
        return dir_.Read("PRINTER.OUT");
    }

    std::string Row(int row) const { return ctx_->screen.video.RowText(row); }
    // The count the sort reported, when it is not the number of customers set.
    void SetCount(int count) { count_ = count; }

  private:
    // Sends one index command and requires result 0; the record and offset it returns are not
    // used. The command text is shown on failure, since many differ only in their keys.
    void Kit(std::string command) {
        int result = 0, record = 0, offset = 0;
        session_->data.kit.Command(command, result, record, offset);
        ASSERT_EQ(result, 0) << command;
    }

    // Declared first and so destroyed last, after the context and session that work on files
    // inside it.
    test::TempDir dir_;
    // Not owned: both pointers are good only as long as ctx_ lives.
    screen::testing::RecordingDisplay* display_ = nullptr;
    screen::testing::ScriptedKeys* keys_ = nullptr;
    // Must stay ahead of session_, which is built on a reference to the context and has to be
    // destroyed before it.
    std::unique_ptr<frame::ProgramContext> ctx_;
    std::unique_ptr<CusrepSession> session_;
    int count_ = 0;
};

// The customer with every line filled: a seven-digit code that yields a telephone, a first name,
// and an address.
const Customer kSmith{"5551234", "JOHN", "SMITH", "12 ELM ST", "SPRINGFIELD", "MA", "01101"};

TEST(LabelFormLength, FollowsThePrinterFamily) {
    // An ordinary word, so a result that is the unchanged argument can't be mistaken for a built
    // string.
    const std::string formShort = "short";
    struct Case {
        int printerType, lines;
        std::string expected;
    };
    // Three forms are built. Types 1, 2, 8, 9 and 10 get ESC C and types 3 and 6 get ESC 2, each
    // followed by the line count as one byte, so 22 lines is \x16. Types 4 and 5 get lines * 8 and
    // that less one in decimal: 12 lines give 96,95 and 99 give 792,791. The other types listed
    // get back the string passed in.
    const std::vector<Case> cases = {
        {1, 12, ESC + "C\x0c"},
        {2, 12, ESC + "C\x0c"},
        {8, 99, ESC + "C\x63"},
        {9, 1, ESC + "C\x01"},
        {10, 12, ESC + "C\x0c"},
        {3, 12, ESC + "2\x0c"},
        {6, 22, ESC + "2\x16"},
        {4, 12, ESC + "L,96,95,$"},
        {5, 1, ESC + "L,8,7,$"},
        {4, 99, ESC + "L,792,791,$"},
        {7, 12, formShort},
        {11, 12, formShort},
        {12, 12, formShort},
        {14, 12, formShort},
        {0, 12, formShort},
        {15, 12, formShort},
        // A form of no lines keeps the form length the printer has.
        {1, 0, formShort},
        {4, 0, formShort},
        {6, 0, formShort},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelFormLength(c.printerType, c.lines, formShort), c.expected)
            << "type " << c.printerType << " lines " << c.lines;
    }
}

// The run starts with the 12-pitch string and the rebuilt form length, which
// stays in force after the run.
TEST(PrintLabels, StartsWithElitePitchAndTheLabelFormLength) {
    struct Case {
        int printerType;
        std::string start;
        std::string formShortAfter;
    };
    // Each start is the pitch string followed by the form length, and the second part alone must
    // be what PrnFormShort holds afterwards. Type 7 keeps the form length its printer strings came
    // with, and type 13 has neither string, so nothing at all is sent.
    const std::vector<Case> cases = {
        {1, ESC + "M" + ESC + "C\x0c", ESC + "C\x0c"},
        {9, ESC + ":" + ESC + "C\x0c", ESC + "C\x0c"},
        {7, ESC + "(8U" + ESC + "(s0p12h10v0s0b8T" + ESC + "&l22P", ESC + "&l22P"},
        {4, "\x1e" + ESC + "L,96,95,$", ESC + "L,96,95,$"},
        {6, ESC + "2\x0c", ESC + "2\x0c"},  // type 6 has no 12-pitch string
        {13, "", ""},
    };
    for (const Case& c : cases) {
        LabelRun run(c.printerType);
        // With no customers the output is the start strings alone, without even a form feed.
        run.SetCustomers({});
        EXPECT_EQ(run.Print(), c.start) << c.printerType;
        EXPECT_EQ(run.Strings().PrnFormShort, c.formShortAfter) << c.printerType;
        // The offset counts from 0, so the text begins in screen column 35.
        EXPECT_EQ(run.Row(22).find(" Printing "), 34u) << run.Row(22);
    }
}

// One customer on one form: what each kind of form prints from the name,
// address and code, with the margin, the printer type and the bar-code answer.
TEST(PrintLabels, OneForm) {
    // The pairs that enclose the top row and the city row on cards for types 9 and 7. Mailing
    // labels don't use them, and the type 12 cards print the same rows without any.
    const std::string on9 = ESC + "-1", off9 = ESC + "-0";
    const std::string on7 = ESC + "&dD", off7 = ESC + "&d@";
    const std::string start9 = ESC + ":" + ESC + "C\x0c";
    const std::string start7 = ESC + "(8U" + ESC + "(s0p12h10v0s0b8T" + ESC + "&l22P";
    // City and state are joined by two blanks and padded to 22, then the zip is padded to 17,
    // which makes 39 characters. The top row of a card is just as wide: 1 + 35 + 3.
    const std::string city = "SPRINGFIELD  MA       01101            ";
    // Passing false empties the address, and the expected output then has no address row at all,
    // not a blank one.
    auto withCode = [](std::string code, bool address = true) {
        Customer c = kSmith;
        c.code = std::move(code);
        if (!address) c.address1 = "";
        return c;
    };
    // The bar code the bar-code printer makes for the digits at column 7.
    auto barcode = [](int printerType, const std::string& digits) {
        // Fresh strings are selected, so nothing a run changed can leak into the expected value.
        // Since PrintBarcode itself makes that value, the cases check the digits and the place of
        // the bar code, not how it is drawn. Column 7 goes with margin 3, which all the bar-code
        // cases use; a case with another margin would need another column.
        print::PrinterStrings strings;
        print::SelectPrinter(strings, printerType);
        return print::PrintBarcode(strings, printerType, digits, 7, 4);
    };
    const Customer firm{"5551234", "",     "ABERNATHY-WORTHINGTON HOLDINGS", "", "BOSTON",
                        "MA",      "02108"};
    const Customer shortName{"5559876", "", "LEE", "", "BOSTON", "MA", "02108"};
    struct Case {
        std::string what;
        int printerType, kind, margin;
        std::string barcodePhone;
        Customer customer;
        std::string expected;
    };
    // The margin is a column number: 0 adds no blanks, 2 adds one and 3 adds two. At margin 2, "
    // JOHN SMITH" takes 11 columns and 18 blanks bring the telephone to column 30, which is 2 +
    // 28. A short name at margin 0 is filled to column 27, while a name of 28 leaves no gap. The S
    // and SMI of a rolodex card come from the last name, as the code 0000000ABC shows. The code
    // 0555123 keeps its zero in the telephone, but its bar code is of 555123.
    const std::vector<Case> cases = {
        // A seven-digit code gives the telephone from column margin + 28, on cards only.
        {"mailing label, margin 2", 9, 1, 2, "N", kSmith,
         start9 + " JOHN SMITH\r\n 12 ELM ST\r\n " + city + "\r\n\f\r\n"},
        {"rolodex card, margin 2", 9, 2, 2, "N", kSmith,
         start9 + " " + on9 + "S" + Blanks(35) + "SMI" + off9 + "\r\n" + " JOHN SMITH" +
             Blanks(18) + "555-1234   \r\n" + " 12 ELM ST\r\n" + " " + on9 + city + off9 +
             "\r\n\f\r\n"},
        {"V.I.P. card, margin 2", 9, 3, 2, "N", kSmith,
         start9 + " " + on9 + Blanks(39) + off9 + "\r\n" + " JOHN SMITH" + Blanks(18) +
             "555-1234   \r\n" + " 12 ELM ST\r\n" + " " + on9 + city + off9 + "\r\n\f\r\n"},
        {"no bar code when not asked", 9, 1, 0, "N", kSmith,
         start9 + "JOHN SMITH\r\n12 ELM ST\r\n" + city + "\r\n\f\r\n"},
        // A code beginning with letters has no telephone and no bar code.
        {"code of letters", 12, 2, 0, "Y", withCode("SMITH J", false),
         "S" + Blanks(35) + "SMI\r\nJOHN SMITH\r\n" + city + "\r\n\f\r\n"},
        {"code of zeros and letters", 12, 2, 0, "Y", withCode("0000000ABC", false),
         "S" + Blanks(35) + "SMI\r\nJOHN SMITH\r\n" + city + "\r\n\f\r\n"},
        // Without a first name the last name is cut to 28; at margin 0 the
        // telephone starts at column 28, right after a full-length name.
        {"firm on a mailing label", 12, 1, 0, "N", firm,
         "ABERNATHY-WORTHINGTON HOLDIN\r\nBOSTON  MA            02108            \r\n\f\r\n"},
        {"firm on a V.I.P. card", 12, 3, 0, "N", firm,
         Blanks(39) + "\r\n" + "ABERNATHY-WORTHINGTON HOLDIN555-1234   \r\n" +
             "BOSTON  MA            02108            \r\n\f\r\n"},
        {"short last name on a V.I.P. card", 12, 3, 0, "N", shortName,
         Blanks(39) + "\r\n" + "LEE" + Blanks(24) + "555-9876   \r\n" +
             "BOSTON  MA            02108            \r\n\f\r\n"},
        // The bar code of the code's value, under the city line.
        {"bar code, type 9 mailing label", 9, 1, 3, "Y", withCode("5551234", false),
         start9 + "  JOHN SMITH\r\n  " + city + "\r\n" + barcode(9, "5551234") + "\f\r\n"},
        {"bar code of 0555123, type 9 rolodex card", 9, 2, 3, "Y", withCode("0555123", false),
         start9 + "  " + on9 + "S" + Blanks(35) + "SMI" + off9 + "\r\n  JOHN SMITH" + Blanks(18) +
             "055-5123   \r\n  " + on9 + city + off9 + "\r\n" + barcode(9, "555123") + "\f\r\n"},
        {"bar code, type 7 mailing label", 7, 1, 3, "Y", withCode("5551234", false),
         start7 + "  JOHN SMITH\r\n  " + city + "\r\n" + barcode(7, "5551234") + "\f\r\n"},
        {"bar code, type 7 V.I.P. card", 7, 3, 3, "Y", withCode("5551234", false),
         start7 + "  " + on7 + Blanks(39) + off7 + "\r\n  JOHN SMITH" + Blanks(18) +
             "555-1234   \r\n  " + on7 + city + off7 + "\r\n" + barcode(7, "5551234") + "\f\r\n"},
    };
    for (const Case& c : cases) {
        // A new run for each case gives it an empty printer file and unchanged printer strings.
        LabelRun run(c.printerType);
        run.Choices().LabelKind = c.kind;
        run.Choices().LabelMargin = c.margin;
        run.Choices().BarcodePhone = c.barcodePhone;
        run.SetCustomers({c.customer});
        EXPECT_EQ(run.Print(), c.expected) << c.what;
    }
}

TEST(PrintLabels, MailingLabelRefusalsAreListedOnTheScreenAndWaitForEsc) {
    const Customer noName{"5550001", "JOHN", "", "1 MAIN ST", "BOSTON", "MA", "02108"};
    const Customer noCity{"5550002", "MARY", "JONES", "2 MAIN ST", "", "MA", "02108"};
    const Customer noZip{"5550003", "AL", "BROWN", "3 MAIN ST", "BOSTON", "MA", ""};
    LabelRun run(12);
    // Old text on every row shows which rows the run clears and which it leaves alone.
    for (int row = 1; row <= 25; ++row) run.Video().WriteText(row, 1, "OLD SCREEN TEXT");
    // One Esc for three refusals: the run waits once, not after each refused customer.
    run.Keys().Esc();
    run.SetCustomers({noName, noCity, kSmith, noZip});

    // Only the accepted customer takes up a form; a refused one sends no rows and no form feed.
    EXPECT_EQ(run.Print(),
              "JOHN SMITH\r\n"
              "12 ELM ST\r\n"
              "SPRINGFIELD  MA       01101            \r\n"
              "\f\r\n");
    EXPECT_EQ(run.Display().bells, 3);
    EXPECT_TRUE(run.Keys().events.empty());  // the Esc was waited for
    EXPECT_EQ(run.Row(1).substr(0, 15), "OLD SCREEN TEXT");
    // The last name stands before the comma, so an empty one leaves ",JOHN". The first entry has
    // no leading blank, unlike the two after it.
    const std::vector<std::string> listed = {"* Bad Name * ,JOHN", " * Bad City/Zip * JONES,MARY",
                                             " * Bad City/Zip * BROWN,AL"};
    // The list starts on row 2. The rows below it up to 21 must be blank over the full 80 columns,
    // so leftover old text fails the comparison.
    for (int row = 2; row <= 21; ++row) {
        const std::size_t i = static_cast<std::size_t>(row - 2);
        const std::string expected = i < listed.size() ? listed[i] : "";
        EXPECT_EQ(run.Row(row), expected + Blanks(80 - static_cast<int>(expected.size())))
            << "row " << row;
    }
}

TEST(PrintLabels, CardsArePrintedWithoutCityOrZip) {
    const Customer noName{"SMITH", "JOHN", "", "", "BOSTON", "MA", "02108"};
    const Customer noCity{"JONES", "MARY", "JONES", "", "", "", ""};
    LabelRun run(12);
    run.Choices().LabelKind = 3;
    run.Keys().Esc();
    run.SetCustomers({noName, noCity});
    // A missing last name is refused on a card too, and before its top row is printed, so the
    // output begins with the second customer's. That card has an empty city row of 39 blanks and
    // no telephone, since its code is letters.
    EXPECT_EQ(run.Print(), Blanks(39) + "\r\n" + "MARY JONES\r\n" + Blanks(39) + "\r\n" + "\f\r\n");
    EXPECT_EQ(run.Display().bells, 1);
    EXPECT_TRUE(run.Keys().events.empty());
}

// The result file is read whole once; entries it lacks (a file shorter than
// the count the sort reported) are file errors, each waiting for Esc.
TEST(PrintLabels, EntriesMissingFromTheResultFileAreFileErrors) {
    const Customer jones{"5550002", "MARY", "JONES", "2 MAIN ST", "BOSTON", "MA", "02108"};
    LabelRun run(12);
    run.SetCustomers({kSmith, jones});
    // Has to follow SetCustomers, which sets the count to 2. Entries 3 and 4 then don't exist in
    // the result file.
    run.SetCount(4);
    run.Keys().Esc().Esc();
    std::vector<std::string> messages;  // the message line at each wait for a key
    // The message line is copied while the run waits for a key, because its state after the run
    // would show the last message at best.
    run.Keys().onRead = [&] { messages.push_back(run.Row(25)); };
    const std::string printed = run.Print();
    // The two entries that do exist are printed in full, whatever happens to the missing ones.
    EXPECT_EQ(printed,
              "JOHN SMITH\r\n12 ELM ST\r\nSPRINGFIELD  MA       01101            \r\n\f\r\n"
              "MARY JONES\r\n2 MAIN ST\r\nBOSTON  MA            02108            \r\n\f\r\n");
    ASSERT_EQ(messages.size(), 2u);  // one Esc for each missing entry
    for (const std::string& m : messages)
        EXPECT_NE(m.find("File Error: TSC1.1"), std::string::npos) << m;
}

TEST(PrintLabels, RunWithoutRefusalDoesNotWait) {
    LabelRun run(12);
    run.SetCustomers({kSmith, kSmith});
    EXPECT_NO_THROW(run.Print());
    // No key is scripted here, so even one read would show that the run waited without cause.
    EXPECT_EQ(run.Keys().reads, 0);
    EXPECT_EQ(run.Display().bells, 0);
}

// With the print-all answer "N" only customers with a drop-in ticket are
// printed; key 2 holds the code left-justified in 10, so a code that begins
// another's finds only its own tickets. The kind filter comes first.
TEST(PrintLabels, PrintAllNoNeedsADropInTicket) {
    // DROPIN also has a kind 2 ticket, which must neither hide its drop-in ticket nor print it
    // twice. PICKUP has only a kind 2 ticket. ACCOUNT has a drop-in ticket but type A, so it is
    // missing from both results.
    const std::vector<Customer> customers = {
        {"5551234", "", "DROPIN", "", "BOSTON", "MA", "02108"},
        {"5559999", "", "PICKUP", "", "BOSTON", "MA", "02108"},
        {"5551111", "", "PREFIX", "", "BOSTON", "MA", "02108"},
        {"SMITH J", "", "LETTERS", "", "BOSTON", "MA", "02108"},
        {"5552222", "", "ACCOUNT", "", "BOSTON", "MA", "02108", "A"},
        {"5553333", "", "NOTICKET", "", "BOSTON", "MA", "02108"},
    };
    // Ticket 1003 is the prefix trap: "5551111" padded to 10 differs from "55511112" padded to 10,
    // so PREFIX has no ticket of its own.
    const std::vector<Ticket> tickets = {
        {1, "5551234", "1001"}, {2, "5559999", "1002"}, {1, "55511112", "1003"},
        {1, "SMITH J", "1004"}, {1, "5552222", "1005"}, {2, "5551234", "1006"},
    };
    // Type 12 sends no start strings, so the expected output is simply these forms one after
    // another, in result-file order.
    auto form = [](const std::string& name) {
        return name + "\r\nBOSTON  MA            02108            \r\n\f\r\n";
    };
    struct Case {
        std::string printAll;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"N", form("DROPIN") + form("LETTERS")},
        {"Y",
         form("DROPIN") + form("PICKUP") + form("PREFIX") + form("LETTERS") + form("NOTICKET")},
    };
    for (const Case& c : cases) {
        LabelRun run(12);
        // This filter drops the type A customer even when the print-all answer is "Y".
        run.Choices().CustomerSelection = 1;  // cash customers
        run.Choices().PrintAllCustomers = c.printAll;
        run.SetCustomers(customers);
        run.SetTickets(tickets);
        EXPECT_EQ(run.Print(), c.expected) << c.printAll;
    }
}

}  // namespace
}  // namespace kw::cusrep
