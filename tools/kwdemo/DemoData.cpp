/*
 * Makes up the customers of an installation and their tickets from one stream of random numbers.
 * Run creates the billing centers first and the other customers after them, and gives each
 * customer its tickets before going on to the next. The draws share one generator, so a draw
 * added, dropped or moved changes the records made after it for the same seed. The set of used
 * codes and the ticket counter also live through the whole run and keep codes and ticket numbers
 * unique.
 */
#include "tools/kwdemo/DemoData.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tools/kwdemo/DemoRandom.h"
#include "tools/kwdemo/NameKey.h"

namespace kw::demo {
namespace {

using Strings = std::vector<std::string>;

constexpr long kTicketBudget = 30000;       // tickets aimed at in a large installation
constexpr std::size_t kMaxTickets = 32766;  // the highest record number of an index

const Strings kLastNames = {
    "SMITH",      "JOHNSON",    "WILLIAMS",  "BROWN",      "JONES",     "GARCIA",   "MILLER",
    "DAVIS",      "RODRIGUEZ",  "MARTINEZ",  "HERNANDEZ",  "LOPEZ",     "GONZALEZ", "WILSON",
    "ANDERSON",   "THOMAS",     "TAYLOR",    "MOORE",      "JACKSON",   "MARTIN",   "LEE",
    "PEREZ",      "THOMPSON",   "WHITE",     "HARRIS",     "SANCHEZ",   "CLARK",    "RAMIREZ",
    "LEWIS",      "ROBINSON",   "WALKER",    "YOUNG",      "ALLEN",     "KING",     "WRIGHT",
    "SCOTT",      "TORRES",     "NGUYEN",    "HILL",       "FLORES",    "GREEN",    "ADAMS",
    "NELSON",     "BAKER",      "HALL",      "RIVERA",     "CAMPBELL",  "MITCHELL", "CARTER",
    "ROBERTS",    "O'BRIEN",    "MCDONALD",  "VAN DYKE",   "ST. JAMES", "KOWALSKI", "NAKAMURA",
    "TRAN",       "PHAM",       "KIM",       "PARK",       "CHEN",      "WONG",     "PATEL",
    "SHAH",       "MURPHY",     "SULLIVAN",  "FITZGERALD", "DELGADO",   "OKAFOR",   "LINDQUIST",
    "BECKER",     "SCHMIDT",    "MUELLER",   "DUBOIS",     "ROSSI",     "ESPOSITO", "CALDERON",
    "VILLANUEVA", "ABERNATHY",  "PRESCOTT",  "WHITFIELD",  "HOLLOWAY",  "KENDRICK", "MONTGOMERY",
    "BARRINGTON", "CUNNINGHAM", "ZIMMERMAN", "YAMAMOTO",   "HASHEMI",   "LEVINE",   "GOLDBERG",
    "HUANG",      "SORENSEN",   "OLSEN",     "BLACKWOOD",  "FAIRBANKS", "HARTMAN",  "QUINTERO"};

const Strings kFirstNames = {
    "JAMES",   "MARY",      "ROBERT",   "PATRICIA",  "JOHN",     "JENNIFER", "MICHAEL", "LINDA",
    "DAVID",   "ELIZABETH", "WILLIAM",  "BARBARA",   "RICHARD",  "SUSAN",    "JOSEPH",  "JESSICA",
    "THOMAS",  "SARAH",     "CHARLES",  "KAREN",     "DANIEL",   "NANCY",    "MATTHEW", "LISA",
    "ANTHONY", "BETTY",     "MARK",     "MARGARET",  "STEVEN",   "SANDRA",   "PAUL",    "ASHLEY",
    "ANDREW",  "DOROTHY",   "KENNETH",  "KIMBERLY",  "JOSHUA",   "EMILY",    "KEVIN",   "DONNA",
    "BRIAN",   "MICHELLE",  "GEORGE",   "CAROL",     "EDWARD",   "AMANDA",   "RONALD",  "MELISSA",
    "TIMOTHY", "DEBORAH",   "JASON",    "STEPHANIE", "JEFFREY",  "REBECCA",  "RYAN",    "LAURA",
    "JACOB",   "HELEN",     "GARY",     "SHARON",    "NICHOLAS", "CYNTHIA",  "ERIC",    "KATHLEEN",
    "LUIS",    "MARIA",     "CARLOS",   "ROSA",      "MIGUEL",   "ANA",      "HIEU",    "LINH",
    "MIN-JUN", "SOO",       "WEI",      "MEI",       "RAJ",      "PRIYA",    "SEAN",    "SIOBHAN",
    "PAT",     "J.R.",      "MARY ANN", "JO",        "TED",      "BEA",      "AL",      "GUS"};

const Strings kFirms = {"ACME PLUMBING INC",    "HARBOR DENTAL GROUP",    "SUNRISE HOTEL",
                        "ORANGE COUNTY BANK",   "FULLERTON FIRE DEPT",    "BELLA VISTA RESTAURANT",
                        "ST. JUDE HOSPITAL",    "GREENLEAF CATERING",     "PACIFIC COAST SECURITY",
                        "BRIGHTON ACADEMY",     "THE GRAND THEATRE",      "MAIN STREET BARBERS",
                        "CITY OF BREA",         "WESTSIDE ATHLETIC CLUB", "CORNERSTONE CHURCH",
                        "MISSION VIEJO MOTORS", "LAKESIDE COUNTRY CLUB",  "DR. ALAN FOSTER MD"};

const Strings kStreets = {
    "HARBOR BLVD",      "COMMONWEALTH AVE",   "CHAPMAN AVE",      "MALVERN AVE",
    "EUCLID ST",        "STATE COLLEGE BLVD", "ORANGETHORPE AVE", "BASTANCHURY RD",
    "IMPERIAL HWY",     "BREA BLVD",          "ROSE DR",          "KRAEMER BLVD",
    "YORBA LINDA BLVD", "VALENCIA DR",        "LEMON ST",         "WILSHIRE AVE",
    "RAYMOND AVE",      "ACACIA AVE",         "BERKELEY AVE",     "ASSOCIATED RD",
    "PLACENTIA AVE",    "LINCOLN AVE",        "BALL RD",          "KATELLA AVE",
    "GLASSELL ST",      "TUSTIN AVE",         "MAIN ST",          "FIRST ST",
    "IRVINE BLVD",      "JAMBOREE RD",        "CULVER DR",        "BEACH BLVD",
    "LA HABRA BLVD",    "WHITTIER BLVD",      "IDAHO ST"};

const Strings kSecondLines = {"APT 2", "APT 14B", "UNIT 7", "SUITE 200", "SUITE 110",
                              "# 305", "BLDG C",  "APT 3C", "FLOOR 2",   "PO BOX 88"};

struct City {
    std::string name;
    std::string zip;     // the first four digits of its zip codes
    std::string prefix;  // a telephone exchange of the city
};
// A city listed more than once is picked more often: FULLERTON holds three of the fifteen entries,
// each with its own exchange.
const std::vector<City> kCities = {
    {"FULLERTON", "9283", "525"},    {"FULLERTON", "9283", "871"},  {"ANAHEIM", "9280", "535"},
    {"BREA", "9282", "529"},         {"PLACENTIA", "9287", "524"},  {"YORBA LINDA", "9288", "779"},
    {"LA HABRA", "9063", "690"},     {"BUENA PARK", "9062", "521"}, {"ORANGE", "9286", "532"},
    {"TUSTIN", "9278", "544"},       {"IRVINE", "9261", "651"},     {"SANTA ANA", "9270", "541"},
    {"GARDEN GROVE", "9284", "530"}, {"LA MIRADA", "9063", "943"},  {"FULLERTON", "9283", "992"}};

const Strings kRoutes = {"RT1", "RT2", "RT3", "NORTH", "SOUTH", "EAST", "WEST", "HILLS"};
const Strings kClerks = {"MARIA", "KEVIN", "LINH", "ROSA", "TOM", "AMY"};
const Strings kReferences = {"PO 4471", "NET 30",    "ATTN ACCTS PAY", "CORP ACCT",
                             "VIP",     "SEE NOTES", "REF 2210"};
// Repeats act as weights: RG is drawn in three of seven cases.
const Strings kPlainClasses = {"NW", "RG", "RG", "RG", "VP", "SR", "CM"};
// Billing-center class codes; their members carry the same class and bill cycle.
const Strings kCenterClasses = {"5", "12", "15", "20", "31", "44", "57", "68", "79", "83"};

// Pads with leading zeros, so Digits(7, 4) is 0007. A value wider than width is returned whole;
// the comparison keeps the unsigned subtraction from wrapping round in that case.
std::string Digits(long value, int width) {
    std::string s = std::to_string(value);
    return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, '0') + s;
}

// Holds the state of one run. The calendar is kept by reference and must outlive the generator.
class Generator {
  public:
    Generator(int count, std::uint64_t seed, const DemoCalendar& calendar)
        : count_(count), random_(seed), calendar_(calendar) {}

    InstallationData Run() {
        InstallationData data;
        data.customers.reserve(static_cast<std::size_t>(count_));
        // One center for every 40 customers, at least one and at most one for each center class:
        // 10 customers give 1, 100 give 2 and 1000 give 10 instead of 25.
        const int centers =
            std::min<int>(static_cast<int>(kCenterClasses.size()), std::max(1, count_ / 40));
        for (int i = 0; i < count_; ++i) {
            // Centers take the first places, and Customer is told how many there are, so that a
            // class member can only be given the class of a center that exists.
            data::CustomerRecord c = i < centers ? BillingCenter(i) : Customer(centers);
            // Must come before the move below, as the tickets copy the customer's code.
            AddTickets(c, data.tickets);
            data.customers.push_back(std::move(c));
        }
        return data;
    }

  private:
    // Day n of the demo's 90 days: day 90 is today, day 0 ninety days ago.
    std::string Day(int n) const { return calendar_.DaysFromToday(n - 90); }

    // Draws until a code is new to the run. The exchanges in kCities all differ and each offers
    // 10000 plain numbers, far more than its share of the 32766 customers allowed, so a free code
    // turns up.
    std::string PhoneCode(const City& city) {
        for (;;) {
            std::string code = city.prefix + Digits(random_.Between(0, 9999), 4);
            if (random_.Percent(2)) code += random_.Pick(Strings{"A", "B", "2"});
            if (codes_.insert(code).second) return code;
        }
    }

    // Needs the names of c filled in already when nameCode is set. A name key used before falls
    // through to a telephone code, so the second of two customers with the same key is filed under
    // a number.
    std::string Code(const data::CustomerRecord& c, const City& city, bool nameCode) {
        if (nameCode) {
            std::string key = NameKey(c.LastName, c.FirstName);
            // A name key that would read as a number is no name code.
            if (key[0] != ' ' && (key[0] < '1' || key[0] > '9') && codes_.insert(key).second)
                return key;
        }
        return PhoneCode(city);
    }

    void Address(data::CustomerRecord& c, const City& city) {
        c.Address1 = std::to_string(random_.Between(100, 4999)) + " " +
                     (random_.Percent(30) ? random_.Pick(Strings{"N ", "S ", "E ", "W "}) : "") +
                     random_.Pick(kStreets);
        if (random_.Percent(20)) c.Address2 = random_.Pick(kSecondLines);
        c.City = city.name;
        c.State = "CA";
        // Four digits of the city and one drawn digit make a five-digit zip code; one in ten gets
        // four more, padded so that 42 is added as 0042 and the length is nine.
        c.Zip = city.zip + std::to_string(random_.Between(0, 9));
        if (random_.Percent(10)) c.Zip += Digits(random_.Between(1, 9999), 4);
    }

    void Sales(data::CustomerRecord& c, bool account) {
        // Amounts are whole cents: up to 9,500.00 for an account and 2,500.00 for a cash customer.
        const long ytd = random_.Between(0, account ? 950000 : 250000);
        // The period is part of the year, so its sales are capped by the year's sales as well as
        // by 600.00.
        const long ptd = ytd == 0 ? 0 : random_.Between(0, std::min<long>(ytd, 60000));
        c.YtdSales = Money(ytd);
        c.PtdSales = Money(ptd);
        // Pieces follow from the sales at a drawn average of 4.50 to 9.00 a piece, so the two
        // figures stay plausible together.
        const long ytdPieces = ytd / random_.Between(450, 900);
        c.YtdPieces = base::DecimalReal::FromInt(ytdPieces);
        // Sales above zero count at least one piece: 500 / 700 is 0 and is raised to 1.
        c.PtdPieces = base::DecimalReal::FromInt(ptd == 0 ? 0 : std::max(1L, ptd / 700));
    }

    void Account(data::CustomerRecord& c) {
        c.CustomerType = "A";
        c.BillCycle = std::to_string(random_.Between(1, 4));
        c.TermsCode = std::to_string(random_.Between(1, 9));
        c.MessageCode = std::to_string(random_.Between(1, 30));
        c.CreditLimitCode = std::to_string(random_.Between(1, 20));
        c.FinanceChargeToggle = random_.Percent(60) ? "Y" : "N";
        if (random_.Percent(25)) c.Reference = random_.Pick(kReferences);
        // 5 to 30 days before today; the payment date below lies 1 to 60 days back, or is empty
        // for an account that has none.
        c.RollDate = Day(static_cast<int>(random_.Between(60, 85)));
        c.LastPaymentDate =
            random_.Percent(85) ? Day(static_cast<int>(random_.Between(30, 89))) : "";
        const long previous = random_.Between(0, 80000);
        // A payment is at most the previous balance, so the open amount below can't be negative.
        const long payment = random_.Percent(70) ? random_.Between(0, previous) : 0;
        const long charges = random_.Between(0, 40000);
        const long open = previous - payment;
        // 1.5 percent of the open amount, rounded to the nearest cent by the added 5000: 10050
        // gives 1512500 / 10000 = 151. Nothing is charged when the toggle is N or nothing is open.
        const long finance =
            c.FinanceChargeToggle == "Y" && open > 0 ? (open * 150 + 5000) / 10000 : 0;
        // The ages split the open amount, oldest first, and age1 takes what is left, so the three
        // add up to it whatever the divisions cut off. With 10000 open and both draws hitting,
        // age3 is 2500, age2 is 7500 / 3 = 2500 and age1 is 5000.
        long age3 = random_.Percent(10) ? open / 4 : 0;
        long age2 = random_.Percent(20) ? (open - age3) / 3 : 0;
        long age1 = open - age2 - age3;
        SetAccount(c, previous, payment, charges, finance, age1, age2, age3);
        // At least the current finance charge, as the factor starts at 1.
        c.YtdFinanceCharges = Money(finance * random_.Between(1, 6));
    }

    // Makes center number i, counted from 0. Run keeps i below the number of center classes, which
    // the unchecked index into kCenterClasses relies on.
    data::CustomerRecord BillingCenter(int i) {
        data::CustomerRecord c = NewCustomer();
        const City& city = random_.Pick(kCities);
        // Firms are taken in list order, so the centers of a run have different names.
        c.LastName = kFirms[static_cast<std::size_t>(i) % kFirms.size()];
        c.FirstName = "";
        c.Code = Code(c, city, false);
        Address(c, city);
        c.Branch = "1";
        c.AccountRep = "BT";
        c.ClassCode = kCenterClasses[static_cast<std::size_t>(i)];
        Account(c);
        Sales(c, true);
        // Set after Account, which may have put a random reference in this field.
        c.Reference = "BILLING CENTER";
        return c;
    }

    data::CustomerRecord Customer(int centers) {
        data::CustomerRecord c = NewCustomer();
        const City& city = random_.Pick(kCities);
        const bool account = random_.Percent(35);
        // Firms occur among account customers only, about 5 percent of all customers made here.
        // For a cash customer the second draw isn't made at all.
        const bool firm = account && random_.Percent(15);
        c.LastName = firm ? random_.Pick(kFirms) : random_.Pick(kLastNames);
        c.FirstName = firm ? "" : random_.Pick(kFirstNames);
        // The names must be set by now, as a name code is built from them. Firms get one in 60
        // percent of cases, persons in 12.
        c.Code = Code(c, city, random_.Percent(firm ? 60 : 12));
        Address(c, city);
        if (random_.Percent(3)) c.City = "";  // an address still to be completed
        const long branch = random_.Between(1, 100);
        // Branches 1, 2 and 3 get 60, 25 and 15 percent.
        c.Branch = branch <= 60 ? "1" : branch <= 85 ? "2" : "3";
        c.AccountRep = Digits(random_.Between(1, 12), 2);
        c.ClassCode = random_.Pick(kPlainClasses);
        c.TaxCode = random_.Percent(90) ? "1" : std::to_string(random_.Between(0, 10));
        if (random_.Percent(18)) {
            c.Release = "D";
            c.Route = random_.Pick(kRoutes);
        }
        c.Spare1 = "1";
        if (account) {
            // Runs before the class member step, which replaces the bill cycle set here.
            Account(c);
            if (random_.Percent(20)) {
                // A charge class member: class and bill cycle of its billing center.
                const std::string& cls =
                    kCenterClasses[static_cast<std::size_t>(random_.Between(0, centers - 1))];
                c.ClassCode = cls;
                c.BillCycle = cls;
            }
        }
        Sales(c, account);
        return c;
    }

    void AddTickets(const data::CustomerRecord& c, std::vector<data::TicketRecord>& tickets) {
        // Up to six tickets a customer, three on average; a large installation
        // gives tickets to fewer customers, as the ticket index numbers its
        // records up to 32766 only.
        const long share = std::min<long>(100, kTicketBudget * 100 / (3L * count_));
        if (!random_.Percent(static_cast<int>(share))) return;
        const int count = static_cast<int>(random_.Between(0, 6));
        // The size test holds the cap even when it is reached in the middle of a customer.
        for (int i = 0; i < count && tickets.size() < kMaxTickets; ++i) {
            TicketFacts f;
            f.code = c.Code;
            // Counted up before use, so the first ticket is 10001.
            f.number = ++ticketNumber_;
            // Repeats are weights again: departments 0 and 2 come up in three of fifteen cases
            // each, department 1 in two and the others in one.
            f.department = static_cast<int>(
                random_.Pick(std::vector<long>{0, 0, 0, 1, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9}));
            f.clerk = random_.Pick(kClerks);
            f.dropInTime = Digits(random_.Between(7, 18), 2) + Digits(random_.Between(0, 59), 2);
            const bool pickedUp = random_.Percent(55);
            // Kind 2 is a picked-up ticket, kind 1 one still in the store. The kind decides which
            // dates are filled in below.
            f.kind = pickedUp ? 2 : 1;
            const int dropDay =
                static_cast<int>(pickedUp ? random_.Between(0, 80) : random_.Between(76, 90));
            f.dropIn = Day(dropDay);
            const int dueDay = dropDay + static_cast<int>(random_.Between(2, 7));
            f.due = Day(dueDay);
            if (pickedUp) {
                // Work is completed the day before it is due, and the pick-up follows on the due
                // day or up to five days later.
                f.completed = Day(dueDay - 1);
                f.pickUp = Day(dueDay + static_cast<int>(random_.Between(0, 5)));
            } else if (dueDay - 1 <= 90 && random_.Percent(60)) {
                // Reached only when the day before the due day isn't after today: due on day 91
                // may be completed today, due on day 92 stays open without a completion date.
                f.completed = Day(std::min(dueDay - 1, 90));
            }
            // One to four lines, whose first value runs from 174 to 1099 in steps of 25.
            const int lines = static_cast<int>(random_.Between(1, 4));
            for (int l = 0; l < lines; ++l)
                f.lines.push_back({random_.Between(3, 40) * 25 + 99,
                                   static_cast<int>(random_.Between(1, 3)),
                                   static_cast<int>(random_.Between(1, 60))});
            tickets.push_back(MakeTicket(f));
        }
    }

    int count_;
    DemoRandom random_;
    const DemoCalendar& calendar_;
    // Codes given out so far, telephone and name codes together, so that no two customers share a
    // code.
    std::set<std::string> codes_;
    long ticketNumber_ = 10000;
};

}  // namespace

InstallationData GenerateDemoData(int count, std::uint64_t seed, const DemoCalendar& calendar) {
    // The generator lives only for this call, so the calendar isn't needed once the data is
    // returned.
    return Generator(count, seed, calendar).Run();
}

}  // namespace kw::demo
