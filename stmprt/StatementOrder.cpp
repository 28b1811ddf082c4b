/*
 * Turns the operator's choice of order into a list file of customer record numbers and reads that
 * file back entry by entry. SortAccountCustomers comes first: it builds the sort command, runs the
 * sort and fills in the list name and count, going back to its menu when nothing can be walked.
 * OpenSortedList then opens the list under kListFileNo, and SortedListEntry reads entries 1 to
 * count through that number, so it needs the list open.
 */
#include "stmprt/StatementOrder.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SharedFiles.h"
#include "screen/FieldEditor.h"
#include "screen/FileErrors.h"
#include "screen/MenuSetup.h"
#include "screen/Messages.h"
#include "screen/Window.h"
#include "sortkit/SortKit.h"
#include "stmprt/StatementText.h"

namespace kw::stmprt {
namespace {

constexpr int kListRecordLength = 2;

const std::vector<std::string> kSortMenuItems = {
    "1  Sort By Phone #      ",
    "2  Sort By Name         ",
    "3  Sort By Zip Code     ",
};

// The sort menu in the window record: three orders under the title, style 5.
void SetUpSortMenu(screen::WindowRecord& w) {
    screen::SetUpMenu(w, "PRINT SORT SELECTION    ", kSortMenuItems,
                      static_cast<int>(kSortMenuItems.size()), 16, 28, 5);
}

// Each key ends with a backslash because the next part of the command is joined straight onto it.
// A value outside the enumeration sorts by phone.
std::string SortKeyOf(StatementOrder order) {
    switch (order) {
        case StatementOrder::Name:
            return "12\\45\\A\\A\\0\\";
        case StatementOrder::Zip:
            return "119\\9\\A\\A\\0\\";
        case StatementOrder::Phone:
        default:
            return "2\\10\\A\\A\\0\\";
    }
}

// A sort outcome that leaves nothing to print: bell, message, Esc.
void ShowSortOutcome(screen::Screen& s, const std::string& message) {
    s.video.Beep();
    screen::ShowKeyBar(s, message);
    screen::WaitEsc(s);
}

// The sort itself; false when nothing can be walked.
bool Sort(StatementSession& session, int mode, StatementOrder order, const std::string& cycleCode,
          std::string& listName, unsigned& count) {
    auto& ctx = session.ctx;
    auto& data = session.data;
    // data.paths is shared with the item file, so it is pointed at the customer file before its
    // path and record length go into the command.
    data::PrepareFileNames(ctx.shared.FileTable, data::kCustomerFileEntry, data.paths);
    const std::string tag = TrimBlanks(ctx.shared.WorkstationNumber());
    // Set before the sort runs, so the caller's cleanup knows the name even when the sort fails.
    listName = StatementListName(data.paths.DataPath, tag);
    const std::string command = BuildStatementSortCommand(
        mode, order, cycleCode, data.paths.DataPath, data.paths.RecordLength, listName, tag);
    int error = 0;
    unsigned sorted = 0;
    sortkit::SortKit(ctx.fs, command, error, sorted);
    // The sort refuses to write its list through a link planted in its place.
    if (error != 0 && platform::IsSymbolicLink(ctx.fs.Resolve(listName)))
        screen::EndOnRefusedLink(ctx.screen, listName);
    if (error != 0) {
        ShowSortOutcome(ctx.screen, "Error Sorting Customers");
        return false;
    }
    if (sorted == 0) {
        ShowSortOutcome(ctx.screen, "No such Account Customers can be located");
        return false;
    }
    count = sorted;
    return true;
}

}  // namespace

std::string StatementListName(const std::string& dataPath, const std::string& workstationTag) {
    // With the path "C:\DATA\CUST" and the tag "7" this gives "C:TSAC1.7". The tag keeps the lists
    // of two workstations apart.
    return dataPath.substr(0, 2) + "TSAC1." + workstationTag;
}

std::string BuildStatementSortCommand(int mode, StatementOrder order, const std::string& cycleCode,
                                      const std::string& dataPath, int recordLength,
                                      const std::string& listName,
                                      const std::string& workstationTag) {
    // Fields are parted by backslashes, so a backslash inside an inserted value would shift every
    // field after it.
    std::string command = "7\\" + workstationTag + "\\0\\0\\" + dataPath + "\\" + listName +
                          "\\0\\" + std::to_string(recordLength) + "\\N\\N\\0\\";
    command += SortKeyOf(order);
    command += "N\\R\\1\\1\\A\\E\\O\\";
    command += "R\\134\\2\\A\\E\\A ";
    if (mode == 1) command += "\\R\\138\\2\\A\\E\\" + cycleCode;
    command += "\\0";
    return command;
}

void SortAccountCustomers(StatementSession& session, int mode, const std::string& cycleCode,
                          std::string& listName, unsigned& count, bool& cancel) {
    screen::Screen& s = session.ctx.screen;
    cancel = false;
    for (;;) {
        s.video.ClearRect(14, 1, 25, 80);
        SetUpSortMenu(s.window);
        if (screen::RunMenu(s, "Select Sort Option", "1") == 0) {
            cancel = true;
            return;
        }
        // The menu row is cast directly, so the menu items and the enumeration values must stay in
        // the same order: row 2 is Name.
        const auto order = static_cast<StatementOrder>(s.window.CurRow);

        screen::ShowKeyBar(s, " <Esc>=Cancel ");
        screen::ShowMessage(s, "Ready Printer With Paper...Press <->");
        s.input.ExitKeyTables = "10005";
        screen::InputField(s, 44, 24, "K", 1, 0);
        // Esc at this prompt only returns to the sort menu; cancel is set by leaving the menu
        // itself.
        if (s.input.LastEntry == "ESC") continue;

        screen::ShowKeyBar(s, " Sorting Customers... ");
        if (Sort(session, mode, order, cycleCode, listName, count)) return;
    }
}

bool OpenSortedList(StatementSession& session, const std::string& listName) {
    auto& ctx = session.ctx;
    if (ctx.files.Open(kListFileNo, listName, platform::FileMode::RandomRead, kListRecordLength)
            .ok())
        return true;
    screen::ShowFileError(ctx.screen, listName);
    return false;
}

int SortedListEntry(StatementSession& session, unsigned i) {
    auto& ctx = session.ctx;
    auto entry = ctx.files.ReadRecord(kListFileNo, static_cast<long>(i));
    // A record cut short counts as a failed read. The 0 returned makes the walk skip this entry
    // and go on with the next.
    if (!entry || entry->size() < kListRecordLength) {
        screen::ShowFileError(ctx.screen, ctx.files.DosName(kListFileNo));
        return 0;
    }
    // The bytes are made unsigned first, so values above 127 don't turn negative: 0x2C and 0x01
    // give 44 + 256 = 300. Two bytes reach record 65535 at most.
    const auto low = static_cast<std::uint8_t>((*entry)[0]);
    const auto high = static_cast<std::uint8_t>((*entry)[1]);
    return low | (high << 8);
}

}  // namespace kw::stmprt
