/*
 * Supplies a fixed set of customers and tickets, written out by hand so that each record shows one
 * case. Person fills in the common fields, the other helpers add sales, account and delivery data,
 * and single assignments after them set what is special. Tickets are listed as facts and turned
 * into records by MakeTicket. A ticket belongs to a customer only through the code text, so a code
 * changed in one list must be changed in the other. The dates are plain MMDDYY text and don't move
 * with a calendar.
 */
#include "tools/kwdemo/FixtureData.h"

#include <string>

namespace kw::demo {
namespace {

using base::DecimalReal;
using data::CustomerRecord;

CustomerRecord Person(const std::string& code, const std::string& last, const std::string& first,
                      const std::string& address1, const std::string& address2,
                      const std::string& city, const std::string& state, const std::string& zip) {
    // Fields not set here keep what NewCustomer gives them. The account rep, class and tax code
    // below are defaults that several customers replace after the call, so such changes must
    // follow Person.
    CustomerRecord c = NewCustomer();
    c.Code = code;
    c.LastName = last;
    c.FirstName = first;
    c.Address1 = address1;
    c.Address2 = address2;
    c.City = city;
    c.State = state;
    c.Zip = zip;
    c.AccountRep = "12";
    c.ClassCode = "RG";
    c.TaxCode = "1";
    return c;
}

// Amounts are in cents, 48250 being 482.50; pieces are plain counts.
void Sales(CustomerRecord& c, long ytdCents, long ptdCents, long ytdPieces, long ptdPieces) {
    c.YtdSales = Money(ytdCents);
    c.PtdSales = Money(ptdCents);
    c.YtdPieces = DecimalReal::FromInt(ytdPieces);
    c.PtdPieces = DecimalReal::FromInt(ptdPieces);
}

// An account customer: bill cycle, terms, message and credit limit codes,
// finance charge toggle, roll and last payment dates.
void Account(CustomerRecord& c, const std::string& billCycle, const std::string& terms,
             const std::string& message, const std::string& credit, const std::string& toggle,
             const std::string& rollDate, const std::string& lastPayment) {
    // Type A marks the account customer. Customers that never pass through here keep the type set
    // by NewCustomer.
    c.CustomerType = "A";
    c.BillCycle = billCycle;
    c.TermsCode = terms;
    c.MessageCode = message;
    c.CreditLimitCode = credit;
    c.FinanceChargeToggle = toggle;
    c.RollDate = rollDate;
    c.LastPaymentDate = lastPayment;
}

// The release code and the route are set together, as the generated customers have them: a route
// goes with release D.
void Delivery(CustomerRecord& c, const std::string& route) {
    c.Release = "D";
    c.Route = route;
}

// One variable serves for all customers. Each Person call replaces it whole and push_back stores a
// copy, so nothing set for one customer carries over to the next. WriteCustomerFile keeps the list
// order, so the numbers in the comments are the record numbers in its file; add new customers at
// the end to keep them.
std::vector<CustomerRecord> Customers() {
    std::vector<CustomerRecord> all;

    // 1: a telephone code with a six-digit code (customer 2) as its beginning.
    auto c = Person("5551234", "ADAMS", "MARGARET", "1420 N HARBOR BLVD", "", "FULLERTON", "CA",
                    "92835");
    Sales(c, 48250, 6125, 71, 9);
    all.push_back(c);

    // 2: the six-digit code; no tickets of its own.
    c = Person("555123", "BAKER", "TOM", "310 W COMMONWEALTH AVE", "APT 2", "FULLERTON", "CA",
               "92831");
    Sales(c, 12000, 0, 15, 0);
    all.push_back(c);

    // 3: a billing center (account rep BT, class 12) filed under its name code,
    // a firm without a first name.
    c = Person("HARBOR    ", "HARBOR DENTAL GROUP", "", "2201 E CHAPMAN AVE", "SUITE 200", "BREA",
               "CA", "92821");
    // Replaces the default rep 12 set by Person, which has nothing to do with class 12 below.
    c.AccountRep = "BT";
    c.ClassCode = "12";
    c.Reference = "CORP ACCT";
    Account(c, "1", "2", "3", "10", "Y", "120126", "121526");
    Sales(c, 612575, 54310, 904, 77);
    // The arguments are previous balance, payment, charges, finance charge and three ages. Here
    // 125040 - 100000 leaves 25040 open, 1.5 percent of that is 375.6 and rounds to 376, and 25040
    // + 54310 + 376 make the 79726 of the first age. Changing one figure means working out the
    // others again.
    SetAccount(c, 125040, 100000, 54310, 376, 79726, 0, 0);
    c.YtdFinanceCharges = Money(1894);
    all.push_back(c);

    // 4: a charge class member of billing center 12 (class and bill cycle 12).
    c = Person("5296610", "CHEN", "WEI", "455 S KRAEMER BLVD", "", "BREA", "CA", "928214417");
    c.ClassCode = "12";
    // The bill cycle is the center's class code, not one of the cycles 1 to 4 that the other
    // accounts here use.
    Account(c, "12", "0", "1", "0", "N", "120126", "");
    Sales(c, 87560, 12440, 118, 16);
    // The member has sales, but its own account figures are all zero.
    SetAccount(c, 0, 0, 0, 0, 0, 0, 0);
    all.push_back(c);

    // 5: a delivery account customer with open and completed drop-ins.
    c = Person("5358802", "DELGADO", "ROSA", "918 W BALL RD", "UNIT 7", "ANAHEIM", "CA", "92805");
    Delivery(c, "RT1");
    c.Branch = "2";
    Account(c, "2", "1", "5", "4", "Y", "120126", "112826");
    Sales(c, 231095, 18725, 355, 28);
    // 46250 - 20000 leaves 26250 open, with a finance charge of 393.75 rounded to 394. The new
    // balance 26250 + 18725 + 394 = 45369 is spread over all three ages: 26250 + 12000 + 7119.
    SetAccount(c, 46250, 20000, 18725, 394, 26250, 12000, 7119);
    c.YtdFinanceCharges = Money(2210);
    all.push_back(c);

    // 6: no city: refused on mailing labels.
    c = Person("5240417", "EVANS", "J.R.", "77 ROSE DR", "", "", "CA", "92870");
    Sales(c, 3150, 3150, 4, 4);
    all.push_back(c);

    // 7: a name code.
    c = Person("SMITH  JOH", "SMITH", "JOHN", "1650 E CHAPMAN AVE", "", "ORANGE", "CA", "92866");
    c.ClassCode = "VP";
    Sales(c, 156780, 9975, 240, 14);
    all.push_back(c);

    // 8: a name code from a name with an apostrophe; a delivery account.
    c = Person("O BRIENPAT", "O'BRIEN", "PAT", "3408 N TUSTIN AVE", "", "ORANGE", "CA", "92867");
    Delivery(c, "RT2");
    Account(c, "3", "5", "12", "6", "N", "120126", "120926");
    Sales(c, 95020, 8810, 140, 11);
    // The previous balance is paid in full, so nothing is open and there is no finance charge; the
    // toggle is N as well.
    SetAccount(c, 18400, 18400, 8810, 0, 0, 0, 0);
    all.push_back(c);

    // 9: a name code of a last name alone, no first name.
    c = Person("MCDONAL   ", "MCDONALD", "", "120 E YORBA LINDA BLVD", "", "PLACENTIA", "CA",
               "92870");
    Sales(c, 22000, 0, 30, 0);
    all.push_back(c);

    // 10: a telephone code with a further character.
    c = Person("5550199B", "FOSTER", "ALAN", "101 E VALENCIA DR", "FLOOR 2", "FULLERTON", "CA",
               "92832");
    c.ClassCode = "CM";
    c.Branch = "3";
    Account(c, "1", "9", "30", "20", "Y", "120126", "121826");
    Sales(c, 410000, 33000, 520, 41);
    // 99999 - 50000 leaves 49999 open, and 1.5 percent of it, 749.985, rounds to 750.
    SetAccount(c, 99999, 50000, 33000, 750, 49999, 25000, 25750);
    c.YtdFinanceCharges = Money(4125);
    all.push_back(c);

    // 11: no last name: refused on every label kind.
    c = Person("5559999", "", "CHRIS", "45 LINCOLN AVE", "", "ANAHEIM", "CA", "92801");
    // Stored without a Sales call, so its sales figures are the ones NewCustomer sets.
    all.push_back(c);

    // 12: a city outside the state, for the city line of the labels.
    c = Person("7345512", "KOWALSKI", "ANNA", "88 MAPLE ST", "", "SPRINGFIELD", "MA", "01103");
    Sales(c, 6400, 6400, 8, 8);
    all.push_back(c);

    // 13: a name longer than a label line; a delivery account.
    c = Person("5257788", "VANDERBILT-WORTHINGTON", "ALEXANDRIA", "9 HILLCREST CIR", "",
               "FULLERTON", "CA", "92833");
    Delivery(c, "RT1");
    c.ClassCode = "VP";
    Account(c, "2", "1", "2", "8", "Y", "120126", "121026");
    Sales(c, 845010, 61200, 610, 40);
    // Toggle Y without a finance charge: the payment covers the whole previous balance. The new
    // charges of 61200 are then all there is, and they stand in the first age.
    SetAccount(c, 61200, 61200, 61200, 0, 61200, 0, 0);
    c.YtdFinanceCharges = Money(0);
    all.push_back(c);

    // 14: completed and open drop-ins.
    c = Person("5321010", "NGUYEN", "LINH", "2740 N GLASSELL ST", "APT 3C", "ORANGE", "CA",
               "92865");
    Sales(c, 54300, 11250, 66, 13);
    all.push_back(c);

    // 15: no tickets at all.
    c = Person("5294321", "GARCIA", "LUIS", "615 W IMPERIAL HWY", "", "BREA", "CA", "92823");
    c.Branch = "2";
    Sales(c, 18890, 2200, 25, 3);
    all.push_back(c);

    // 16: not an open record: never selected.
    c = Person("5356060", "HILL", "SARAH", "1200 S EUCLID ST", "", "ANAHEIM", "CA", "92806");
    // Status D has nothing to do with the release code D that Delivery sets. The record stays in
    // the list and holds place 16.
    c.Status = "D";
    // An account with neither a roll date nor a last payment date.
    Account(c, "1", "1", "1", "1", "N", "", "");
    Sales(c, 100, 100, 1, 1);
    all.push_back(c);

    // 17: a second member of billing center 12.
    c = Person("5241188", "PATEL", "PRIYA", "1900 N PLACENTIA AVE", "", "PLACENTIA", "CA", "92870");
    c.ClassCode = "12";
    Account(c, "12", "0", "1", "0", "N", "120126", "");
    Sales(c, 33425, 4780, 45, 6);
    SetAccount(c, 0, 0, 0, 0, 0, 0, 0);
    all.push_back(c);

    // 18: an open drop-in due in the new year.
    c = Person("5263344", "ROSSI", "MARCO", "505 N HARBOR BLVD", "", "FULLERTON", "CA", "92832");
    Sales(c, 7790, 7790, 9, 9);
    all.push_back(c);

    // 19: a delivery account without tickets.
    c = Person("5419900", "TRAN", "HIEU", "3100 W FIRST ST", "", "SANTA ANA", "CA", "92703");
    Delivery(c, "RT3");
    c.Branch = "2";
    Account(c, "4", "3", "7", "2", "N", "120126", "113026");
    Sales(c, 129900, 0, 150, 0);
    // Nothing was paid and nothing charged, so the whole previous balance of 32575 stands in the
    // oldest age. With toggle N it bears no finance charge.
    SetAccount(c, 32575, 0, 0, 0, 0, 0, 32575);
    all.push_back(c);

    // 20: pick-ups only.
    c = Person("5301234", "YOUNG", "BETTY", "790 E KATELLA AVE", "", "ORANGE", "CA", "92869");
    Sales(c, 26050, 3025, 36, 4);
    all.push_back(c);

    // 21: an account with large figures.
    c = Person("5258000", "LEE", "KAREN", "4400 ASSOCIATED RD", "SUITE 110", "FULLERTON", "CA",
               "92835");
    c.Branch = "3";
    Account(c, "4", "2", "9", "15", "Y", "120126", "120526");
    Sales(c, 998750, 85025, 1420, 118);
    // 350080 - 200000 leaves 150080 open, and 1.5 percent of it, 2251.2, rounds down to 2251.
    SetAccount(c, 350080, 200000, 85025, 2251, 150080, 90000, 10000);
    c.YtdFinanceCharges = Money(15090);
    all.push_back(c);
    return all;
}

// Builds the facts of one ticket. An empty date means the step hasn't happened or, for the due
// date, that none is set.
TicketFacts Ticket(int kind, const std::string& code, long number, int department,
                   const std::string& dropIn, const std::string& due, const std::string& completed,
                   const std::string& pickUp, std::vector<TicketLine> lines) {
    TicketFacts f;
    f.kind = kind;
    f.code = code;
    f.number = number;
    f.department = department;
    f.dropIn = dropIn;
    // One drop-in time for all tickets, so they can't be told apart by it.
    f.dropInTime = "0930";
    f.due = due;
    f.completed = completed;
    f.pickUp = pickUp;
    // The clerk follows from the number, odd ones MARIA and even ones KEVIN: 1001 is MARIA's and
    // 900 is KEVIN's. Renumbering a ticket can therefore move it to the other clerk and change its
    // key 3.
    f.clerk = number % 2 ? "MARIA" : "KEVIN";
    f.lines = std::move(lines);
    return f;
}

std::vector<data::TicketRecord> Tickets() {
    // D is a drop-in still in the store and P a pick-up, the same kinds 1 and 2 that the generated
    // tickets use.
    constexpr int D = 1, P = 2;
    // Codes must match those in Customers character for character, trailing blanks included, as in
    // the ten characters of the HARBOR code. Pick-ups carry all four dates; drop-ins have an empty
    // pick-up date, and an empty completion date while the work is not done. Special cases are
    // 1008 without a due date, 1004 and 1016 due in the next year, and 123456 with a number longer
    // than the rest. Customers 2, 6, 11, 15, 16 and 19 have no ticket here.
    const std::vector<TicketFacts> facts = {
        Ticket(D, "5551234", 1001, 0, "121726", "122026", "121926", "",
               {{695, 1, 11}, {1250, 2, 14}}),
        Ticket(D, "5551234", 1002, 2, "122126", "122426", "", "", {{1125, 5, 31}}),
        Ticket(P, "5551234", 900, 1, "120326", "120626", "120526", "120826", {{1800, 1, 21}}),
        Ticket(D, "HARBOR    ", 1003, 7, "121426", "121826", "121726", "",
               {{4500, 1, 71}, {2995, 2, 72}, {1500, 3, 73}}),
        Ticket(P, "HARBOR    ", 901, 0, "120126", "120426", "120326", "120426", {{8990, 12, 11}}),
        Ticket(D, "5296610", 1004, 5, "122026", "010427", "", "", {{12500, 2, 51}}),
        Ticket(D, "5358802", 1005, 0, "121826", "122226", "122126", "", {{1195, 1, 12}}),
        Ticket(D, "5358802", 1006, 3, "122126", "122326", "", "", {{1800, 1, 33}, {900, 1, 34}}),
        Ticket(P, "5358802", 902, 2, "121026", "121326", "121226", "121526", {{675, 3, 31}}),
        Ticket(D, "SMITH  JOH", 1007, 0, "121126", "121526", "121426", "", {{895, 1, 11}}),
        Ticket(P, "SMITH  JOH", 903, 2, "111926", "112226", "112126", "112426", {{450, 2, 31}}),
        Ticket(P, "SMITH  JOH", 904, 1, "120226", "120526", "120426", "121126", {{2200, 4, 21}}),
        Ticket(D, "O BRIENPAT", 1008, 8, "121926", "", "", "", {{3500, 2, 81}}),
        Ticket(D, "O BRIENPAT", 1009, 4, "121726", "122826", "122126", "", {{6500, 1, 41}}),
        Ticket(P, "MCDONAL   ", 905, 9, "120726", "120826", "120826", "120926", {{900, 3, 91}}),
        Ticket(D, "5550199B", 1010, 4, "121626", "122126", "122026", "", {{8995, 1, 42}}),
        Ticket(D, "7345512", 1011, 0, "121526", "122026", "", "", {{1495, 1, 13}}),
        Ticket(D, "5257788", 1012, 6, "120526", "122226", "122126", "",
               {{29500, 1, 61}, {4500, 1, 62}}),
        Ticket(P, "5257788", 906, 5, "111626", "112326", "112226", "113026", {{18750, 4, 52}}),
        Ticket(D, "5321010", 1013, 0, "121626", "121826", "121726", "", {{1095, 1, 11}}),
        Ticket(D, "5321010", 1014, 1, "122226", "122726", "", "", {{1425, 3, 22}}),
        Ticket(D, "5241188", 1015, 2, "121726", "122026", "121926", "", {{1350, 6, 31}}),
        Ticket(P, "5241188", 907, 0, "112826", "120126", "113026", "120226", {{1390, 2, 12}}),
        Ticket(D, "5263344", 1016, 7, "122226", "010527", "", "", {{5999, 1, 74}}),
        Ticket(P, "5301234", 908, 2, "121226", "121526", "121426", "121626", {{1100, 4, 31}}),
        Ticket(D, "5258000", 123456, 0, "121826", "122126", "122026", "",
               {{2495, 2, 11}, {1895, 1, 15}, {995, 3, 31}}),
        Ticket(P, "5258000", 909, 3, "120926", "121626", "121526", "121726", {{3200, 1, 35}}),
    };
    std::vector<data::TicketRecord> tickets;
    // The list order is kept, so it is also the order in which WriteTicketFile adds the tickets.
    for (const auto& f : facts) tickets.push_back(MakeTicket(f));
    return tickets;
}

}  // namespace

// Customers come first and tickets second. Both lists are built anew on each call, so a caller may
// change its copy freely.
InstallationData FixtureData() { return {Customers(), Tickets()}; }

}  // namespace kw::demo
