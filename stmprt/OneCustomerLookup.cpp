/*
 * Asks for a customer until an account customer is found or the operator presses Esc. An entry,
 * typed as a telephone number or as a name after the + key, goes through LookUp to a record
 * number, and the record read with it fills the customer working copy. A miss, a refused telephone
 * number or a customer of another type starts the loop again with an empty panel. The run state is
 * written after the last check, so a refused customer leaves it alone.
 */
#include "stmprt/OneCustomerLookup.h"

#include "data/ArItem.h"
#include "data/CustomerKeys.h"
#include "data/FileTable.h"
#include "screen/FieldEditor.h"
#include "screen/Messages.h"
#include "stmprt/CustomerPanel.h"
#include "stmprt/StatementText.h"

namespace kw::stmprt {
namespace {

constexpr std::size_t kPhoneDigits = 7;
constexpr std::size_t kShortestName = 3;


void ShowEmptyPanel(StatementSession& session) {
    screen::Screen& s = session.ctx.screen;
    const std::string blanks(30, ' ');
    s.video.SetAttribute(0);
    screen::PrintAt(s, 3, 5, "Code:" + blanks);
    screen::PrintAt(s, 4, 5, "Name:" + blanks);
    s.video.SetAttribute(1);
}

// The name entry after the + key: the name typed, or false on Esc.
bool AskName(screen::Screen& s, std::string& name) {
    screen::ShowKeyBar(s, "<Esc>");
    for (;;) {
        screen::ShowMessage(s, "LAST,FIRST NAME");
        s.input.ExitKeyTables = "1";
        screen::InputField(s, 17, 24, "A", 30, 0);
        if (s.input.LastEntry == "ESC") return false;
        // Fewer than 3 characters, an empty entry included, beep and ask again.
        if (s.input.LastEntry.size() >= kShortestName) {
            name = s.input.LastEntry;
            return true;
        }
        s.video.Beep();
    }
}

// The customer filed under the typed entry; true when one was found (its
// record number in record).
bool LookUp(StatementSession& session, const std::string& entry, int& record) {
    screen::Screen& s = session.ctx.screen;
    auto& index = session.data.index;
    // Upper case comes first because both the key and the choice of index below are taken from
    // this text.
    const std::string text = UpperCase(entry);
    std::string key;
    data::MakeCustomerKey(text, key);
    // The key number follows the same reading of the entry as the key itself.
    index.Vars().IdxKeyNo = data::IsTelephoneEntry(text) ? "1" : "2";
    index.IndexKeyCommand("S", kCustomerFileNo, key);
    if (index.Vars().IdxStatus != 0) {
        screen::ShowKeyBar(s, " * Customer Code " + key + " Not Found * ");
        screen::WaitEsc(s);
        return false;
    }
    record = index.Vars().IdxRecord;
    return true;
}

}  // namespace

bool ChooseOneCustomer(StatementSession& session) {
    auto& ctx = session.ctx;
    screen::Screen& s = ctx.screen;
    data::CustomerRecord& customer = session.data.customerState.Customer;
    for (;;) {
        ShowEmptyPanel(session);
        // The working copy is cleared on each pass, so a customer refused on the last one does not
        // stay in it; after Esc it is left cleared too.
        data::ClearCustomer(customer, ctx.shared.TodayDate, ctx.shared.HomeBranch());

        screen::ShowKeyBar(s, " <+>=Enter Name        <Esc>=Cancel ");
        screen::ShowMessage(s, "PHONE #");
        s.input.ExitKeyTables = "12";
        screen::InputField(s, 9, 24, "A", 10, 0);
        if (s.input.LastEntry == "ESC") return false;

        std::string entry;
        if (s.input.LastEntry == "PLUS") {
            // Esc at the name goes back to the telephone prompt; Esc at that prompt leaves the
            // dialog.
            if (!AskName(s, entry)) continue;
        } else {
            entry = s.input.LastEntry;
            // Six digits fail on length alone; seven or more characters must still read as a
            // telephone number.
            if (entry.size() < kPhoneDigits || !data::IsTelephoneEntry(entry)) {
                s.video.Beep();
                continue;
            }
        }

        int record = 0;
        if (!LookUp(session, entry, record)) continue;
        session.data.customers.ReadCustomer(record);
        if (customer.CustomerType != "A") {
            screen::ShowKeyBar(s, " * Not An ACCOUNT Customer - Customer Type is CASH * ");
            screen::WaitEsc(s);
            continue;
        }
        RunState& state = session.runState;
        state.OneCustomerRecord = record;
        state.ItemKeyCode = data::ItemKeyCodeOf(customer.Code);
        ShowCustomerPanel(session);
        state.CycleCode = customer.BillCycle;
        return true;
    }
}

}  // namespace kw::stmprt
