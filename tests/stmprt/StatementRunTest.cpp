// The statement run driven by key scripts on a small installation: the sort
// commands character for character, the order of everyone's statements by
// telephone, name and zip, a billing cycle, one customer by telephone and by
// name, the lookup's refusals, an empty selection, Esc at every step and the
// files closed and the sorted list deleted at the end of every run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DecimalReal.h"
#include "data/CustomerKeys.h"
#include "indexkit/IndexKit.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"
#include "stmprt/StatementFixture.h"
#include "stmprt/StatementOrder.h"
#include "stmprt/StatementRun.h"

namespace kw::stmprt {
namespace {

// A customer of the run tests: telephone code, name, zip, billing cycle,
// balance, type and status.
struct Person {
    std::string code, last, first, zip, cycle, balance;
    std::string type = "A";
    std::string status = "O";
};

// Filed in this order, so that no sort order is the file order.
const std::vector<Person> kPeople = {
    {"5553333", "JONES", "ANN", "02110", "1", "10"},
    {"5551111", "WILSON", "BOB", "01101", "2", "20"},
    {"5552222", "ADAMS", "CARL", "03300", "1", "30"},
    {"5550000", "BAKER", "DAN", "01000", "1", "40", "C"},       // cash: not sorted
    {"5554444", "CLARK", "EVE", "01000", "1", "50", "A", "X"},  // status X: not sorted
    {"5555555", "DAVIS", "FAY", "01000", "1", "0"},             // balance 0: no statement
    {"5556666", "EVANS", "GUS", "01000", "2", ".01"},           // below .02: no statement
    {"5557777", "FOX", "HAL", "01000", "1", "-5"},              // credit: credit-only runs
    {"5558888", "GRAY", "IDA", "00500", "2", ".02"},
};

class StatementRunTest : public testing::StatementFixture {
  protected:
    StatementRunTest()
        : fs_({{'F', dir.Path()}}, dir.Path()),
          locks_(std::chrono::milliseconds(100)),
          kit_(fs_, locks_) {
        WriteSettings(session->settings);
        for (const Person& p : kPeople) Add(p);
    }

    // Appends the customer to the data file and its code and name keys (as
    // the customer maintenance files them) to the index.
    void Add(const Person& p) {
        data::CustomerRecord c = testing::AccountCustomer(p.code, p.last, p.first);
        c.Zip = p.zip;
        c.BillCycle = p.cycle;
        c.CurrentBalance = base::DecimalReal::FromText(p.balance);
        c.CustomerType = p.type;
        c.Status = p.status;
        std::string record;
        data::PackCustomer(c, record);
        records_ += record.substr(0, data::kCustomerRecordLength);
        dir.Write("KWC1.DAT", records_);
        std::string last = p.last, first = p.first, nameKey;
        data::MakeNameKey(last, first, nameKey);
        Kit("O\\F:KWC1.IDX\\1");
        Kit("I\\1\\" + p.code + "\\" + nameKey);
        Kit("K\\1");
    }

    void Run(int choice) {
        session->runState.RunChoice = choice;
        RunStatements(*session);
        EXPECT_TRUE(keys->events.empty()) << "keys left over";
    }

    // The customers whose statements were printed, by last name, in order.
    std::vector<std::string> PrintedNames() const {
        std::vector<std::string> names;
        for (const std::string& line : PrintedLines()) {
            if (line.rfind("TO: ", 0) != 0) continue;
            const std::string name = line.substr(4, 34);
            const auto blank = name.find(' ', name.find(' ') + 1);
            names.push_back(name.substr(name.find(' ') + 1, blank - name.find(' ') - 1));
        }
        return names;
    }

    std::vector<std::string> SnapRows(int row) const {
        std::vector<std::string> rows;
        auto& display = dynamic_cast<screen::testing::RecordingDisplay&>(ctx->Display());
        for (const auto& image : display.snapshots) {
            std::string text;
            for (int col = 0; col < 80; ++col)
                text += static_cast<char>(image.cells[((row - 1) * 80 + col) * 2]);
            rows.push_back(text);
        }
        return rows;
    }

    // Every file of the run closed and the sorted list gone.
    void ExpectRunClosed() {
        for (int fileNo : {kCustomerFileNo, data::kItemFileNo, kListFileNo})
            EXPECT_FALSE(ctx->files.IsOpen(fileNo)) << fileNo;
        EXPECT_FALSE(dir.Exists("TSAC1.12"));
        EXPECT_EQ(session->data.indexVars.IdxCommand, "K\\2");
    }

    // The settings form accepted as proposed (Tab).
    void AcceptForm() { keys->Codes({"9"}); }

  private:
    void Kit(std::string command) {
        int result = 0, record = 0, offset = 0;
        kit_.Command(command, result, record, offset);
        ASSERT_EQ(result, 0) << command;
    }

    platform::DosFileSystem fs_;
    platform::RecordLocks locks_;
    indexkit::IndexKit kit_;
    std::string records_;
};

TEST(StatementSortCommand, CharacterForCharacter) {
    struct Case {
        int mode;
        StatementOrder order;
        std::string cycle, expected;
    };
    const std::string head = "7\\12\\0\\0\\F:KWC1.DAT\\F:TSAC1.12\\0\\248\\N\\N\\0\\";
    const std::string select = "N\\R\\1\\1\\A\\E\\O\\R\\134\\2\\A\\E\\A ";
    const std::vector<Case> cases = {
        {0, StatementOrder::Phone, "  ", head + "2\\10\\A\\A\\0\\" + select + "\\0"},
        {0, StatementOrder::Name, "  ", head + "12\\45\\A\\A\\0\\" + select + "\\0"},
        {0, StatementOrder::Zip, "  ", head + "119\\9\\A\\A\\0\\" + select + "\\0"},
        {1, StatementOrder::Phone, " 1",
         head + "2\\10\\A\\A\\0\\" + select + "\\R\\138\\2\\A\\E\\ 1\\0"},
        {1, StatementOrder::Zip, "AB",
         head + "119\\9\\A\\A\\0\\" + select + "\\R\\138\\2\\A\\E\\AB\\0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildStatementSortCommand(c.mode, c.order, c.cycle, "F:KWC1.DAT", 248,
                                            "F:TSAC1.12", "12"),
                  c.expected)
            << c.mode << " " << static_cast<int>(c.order);
    }
    EXPECT_EQ(StatementListName("F:KWC1.DAT", "12"), "F:TSAC1.12");
    EXPECT_EQ(StatementListName("C:CUST.DAT", "3"), "C:TSAC1.3");
}

// Everyone, in each order: only active account customers are sorted, and of
// those only balances of .02 and more get statements.
TEST_F(StatementRunTest, EveryoneInEachOrder) {
    struct Case {
        const char* order;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"1", {"WILSON", "ADAMS", "JONES", "GRAY"}},
        {"2", {"ADAMS", "GRAY", "JONES", "WILSON"}},
        {"3", {"GRAY", "WILSON", "JONES", "ADAMS"}},
    };
    for (const Case& c : cases) {
        dir.Remove("PRINTER.OUT");
        AcceptForm();
        keys->Type(c.order).Type("-");
        Run(1);
        EXPECT_EQ(PrintedNames(), c.expected) << "order " << c.order;
        ExpectRunClosed();
    }
}

TEST_F(StatementRunTest, CreditOnlyRunPrintsOnlyCreditBalances) {
    keys->Codes({"080", "080"}).Type("Y");
    AcceptForm();
    keys->Type("1").Type("-");
    Run(1);
    EXPECT_EQ(PrintedNames(), std::vector<std::string>{"FOX"});
    ExpectRunClosed();
}

// The pitch string starts the job once, without a line end, before the first
// statement; every statement ends with a form feed.
TEST_F(StatementRunTest, PitchStartsTheJob) {
    AcceptForm();
    keys->Type("1").Type("-");
    Run(1);
    const std::string out = Printed();
    const std::string& pitch = session->settings.PrintPitch;
    ASSERT_FALSE(pitch.empty());
    EXPECT_EQ(out.substr(0, pitch.size()), pitch);
    EXPECT_NE(out.substr(pitch.size(), 2), "\r\n");
    EXPECT_EQ(out.find(pitch, pitch.size()), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 4);
}

TEST_F(StatementRunTest, BillingCycleTypedAsOneDigit) {
    keys->Type("1").Enter();
    AcceptForm();
    keys->Type("1").Type("-");
    Run(3);
    EXPECT_EQ(session->runState.CycleCode, " 1");
    EXPECT_EQ(PrintedNames(), (std::vector<std::string>{"ADAMS", "JONES"}));
    ExpectRunClosed();
}

TEST_F(StatementRunTest, BillingCycleWithABackslashIsAskedAgain) {
    keys->Type("\\").Enter().Type("2").Enter();
    AcceptForm();
    keys->Type("2").Type("-");
    Run(3);
    EXPECT_EQ(Bells(), 1);
    EXPECT_EQ(session->runState.CycleCode, " 2");
    EXPECT_EQ(PrintedNames(), (std::vector<std::string>{"GRAY", "WILSON"}));
}

TEST_F(StatementRunTest, BillingCycleOfNobody) {
    // Nothing sorted: bell and message, back to the sort menu; Esc there ends the run.
    keys->Type("9").Enter();
    AcceptForm();
    keys->Type("1").Type("-").Snap().Esc().Esc();
    Run(3);
    EXPECT_EQ(PrintedNames(), std::vector<std::string>{});
    EXPECT_EQ(Bells(), 1);
    ASSERT_EQ(SnapRows(22).size(), 1u);
    EXPECT_NE(SnapRows(22)[0].find("No such Account Customers can be located"), std::string::npos);
    EXPECT_TRUE(Printed().empty());
    ExpectRunClosed();
}

TEST_F(StatementRunTest, EscAtTheReadyPromptReturnsToTheSortMenu) {
    AcceptForm();
    keys->Type("1").Esc().Type("3").Type("-");
    Run(1);
    EXPECT_EQ(PrintedNames(), (std::vector<std::string>{"GRAY", "WILSON", "JONES", "ADAMS"}));
}

TEST_F(StatementRunTest, EscEndsTheRunWithoutPrinting) {
    struct Case {
        const char* name;
        int choice;
        std::vector<const char*> keys;
    };
    const std::vector<Case> cases = {
        {"sort menu", 1, {"9", "27"}},
        {"settings form", 1, {"27"}},
        {"cycle prompt", 3, {"27"}},
        {"telephone prompt", 2, {"27"}},
        {"ready prompt, one customer",
         2,
         {"53", "53", "53", "50", "50", "50", "50", "13", "9", "27"}},
    };
    for (const Case& c : cases) {
        for (const char* code : c.keys)
            keys->events.push_back({platform::KeyEvent::Kind::Key, code});
        Run(c.choice);
        EXPECT_TRUE(keys->events.empty()) << c.name;
        keys->events.clear();
        EXPECT_TRUE(Printed().empty()) << c.name;
        ExpectRunClosed();
    }
}

TEST_F(StatementRunTest, OneCustomerByTelephoneAndByName) {
    struct Case {
        const char* name;
        std::string typed;  // "+" first for a name
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"telephone", "5552222", {"ADAMS"}},
        {"name", "+ADAMS,CARL", {"ADAMS"}},
        {"name in lower case", "+gray,ida", {"GRAY"}},
        {"balance 0", "5555555", {}},
        {"balance .01", "+EVANS,GUS", {}},
        {"credit balance", "5557777", {}},
    };
    for (const Case& c : cases) {
        dir.Remove("PRINTER.OUT");
        keys->Type(c.typed).Enter();
        AcceptForm();
        keys->Type("-");
        Run(2);
        EXPECT_EQ(PrintedNames(), c.expected) << c.name;
        EXPECT_GT(session->runState.OneCustomerRecord, 0) << c.name;
        ExpectRunClosed();
    }
}

// An entry whose leading number has a decimal point reads by its decimal
// value, as its key does: 0.12345 is a telephone entry, found under key 1,
// typed at the telephone prompt or after the + key.
TEST_F(StatementRunTest, FractionalLeadingNumberIsATelephoneKey) {
    Add({"0.12345", "POINT", "PAT", "01000", "1", "15"});
    for (const std::string typed : {"0.12345", "+0.12345"}) {
        dir.Remove("PRINTER.OUT");
        keys->Type(typed).Enter();
        AcceptForm();
        keys->Type("-");
        Run(2);
        EXPECT_EQ(Bells(), 0) << typed;
        EXPECT_EQ(PrintedNames(), std::vector<std::string>{"POINT"}) << typed;
    }
}

TEST_F(StatementRunTest, ChosenCustomerIsShownAndItsCycleTaken) {
    keys->Type("5552222").Enter();
    AcceptForm();
    keys->Type("-");
    Run(2);
    EXPECT_EQ(session->runState.OneCustomerRecord, 3);
    EXPECT_EQ(session->runState.ItemKeyCode, "5552222   ");
    EXPECT_EQ(session->runState.CycleCode, "1");
    EXPECT_EQ(ScreenRow(3).substr(9, 8), "555-2222");
}

TEST_F(StatementRunTest, LookupRefusalsStartTheDialogAgain) {
    // A short telephone number and a short name ring the bell; a cash customer
    // is refused; a following lookup that finds nothing says so.
    keys->Type("55512").Enter();                 // bell
    keys->Type("+").Type("AB").Enter();          // bell, name asked again
    keys->Esc();                                 // back to the telephone prompt
    keys->Type("5550000").Enter().Snap().Esc();  // cash
    keys->Type("5559999").Enter().Snap().Esc();  // not found
    keys->Type("+").Type("NOBODY,X").Enter().Snap().Esc();
    keys->Type("5551111").Enter();
    AcceptForm();
    keys->Type("-");
    Run(2);
    EXPECT_EQ(Bells(), 2);
    const auto bars = SnapRows(22);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_NE(bars[0].find(" * Not An ACCOUNT Customer - Customer Type is CASH * "),
              std::string::npos)
        << bars[0];
    EXPECT_NE(bars[1].find(" * Customer Code 5559999 Not Found * "), std::string::npos) << bars[1];
    EXPECT_NE(bars[2].find(" * Customer Code NOBODY X   Not Found * "), std::string::npos)
        << bars[2];
    EXPECT_EQ(PrintedNames(), std::vector<std::string>{"WILSON"});
}

TEST_F(StatementRunTest, RunsFollowOneAnother) {
    // Every run closes what it opened, so the next run opens them again.
    AcceptForm();
    keys->Type("2").Type("-");
    Run(1);
    keys->Type("5551111").Enter();
    AcceptForm();
    keys->Type("-");
    Run(2);
    AcceptForm();
    keys->Type("1").Type("-");
    Run(1);
    EXPECT_EQ(PrintedNames(),
              (std::vector<std::string>{"ADAMS", "GRAY", "JONES", "WILSON", "WILSON", "WILSON",
                                        "ADAMS", "JONES", "GRAY"}));
    ExpectRunClosed();
}

}  // namespace
}  // namespace kw::stmprt
