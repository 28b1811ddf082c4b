#include "bilctr/ListFile.h"

#include <string>

#include "bilctr/BillingCenterLock.h"
#include "data/IndexWalk.h"
#include "frame/RunCutShort.h"
#include "screen/FileErrors.h"
#include "screen/Messages.h"

namespace kw::bilctr {
namespace {

std::string Part(const std::string& key, std::size_t from, std::size_t length) {
    return from < key.size() ? key.substr(from, length) : std::string();
}

}  // namespace

void ListBillingCenterFile(BilctrSession& session) {
    auto& ctx = session.ctx;
    screen::Screen& s = ctx.screen;
    auto& index = session.data.index;
    auto& vars = index.Vars();

    // The files are looked at and opened while no build puts others in place.
    BillingCenterLock lock(session);
    if (!lock.HoldShared()) return;
    if (!ctx.fs.Exists(session.DataName())) {
        lock.Release();
        screen::ShowKeyBar(s, "No Billing Center File To List - Select BUILD");
        screen::WaitEsc(s);
        return;
    }
    // Opened under the kit's lock, as every index is; the data file only to read.
    vars.IdxCommand = "Y\\2";
    index.CallIndexKit();
    vars.IdxCommand =
        "O\\" + session.BillingCenterDrive + "KwC3.Idx\\" + std::to_string(kBillingCenterFileNo);
    index.CallIndexKit();
    if (vars.IdxStatus != 0) {
        // The kit has shown why; there is nothing to list.
        index.IndexFileCommand("K", kBillingCenterFileNo);
        return;
    }
    if (!ctx.files
             .Open(kBillingCenterFileNo, session.DataName(), platform::FileMode::RandomRead,
                   kBillingCenterRecordLength)
             .ok()) {
        screen::ShowFileError(s, session.DataName());
        index.IndexFileCommand("K", kBillingCenterFileNo);
        return;
    }
    lock.Release();  // open files stay as they are when a build replaces them

    s.video.ClearRect(2, 1, 25, 80);
    int n = 1;
    screen::PrintAtAttr(s, 3, 5, " Class    Acct Code      Name Code ", 2);
    const data::WalkEnd end =
        data::WalkIndex(index, kBillingCenterFileNo, "1", [&](const data::IndexPosition&) {
            // A full page waits for a key only when another line follows.
            if (n > kListLinesPerPage) {
                screen::ShowMessage(s, "Press <Enter> For More  ");
                s.keyboard.ReadKey();
                s.video.ClearRect(2, 1, 25, 80);
                n = 1;
            }
            int start = 1;
            index.GetFoundKey(start, kBillingCenterKeyLength);
            const std::string key = vars.IdxKey;
            screen::PrintAtAttr(s, n + 3, 8, Part(key, 0, 2), 1);
            screen::PrintAtAttr(s, n + 3, 15, Part(key, 2, 10), 1);
            screen::PrintAtAttr(s, n + 3, 30, Part(key, 12, 10), 1);
            ++n;
            return true;
        });

    ctx.files.Close(kBillingCenterFileNo);
    index.IndexFileCommand("K", kBillingCenterFileNo);
    ctx.network.ClearFile(session.DataName());
    if (end.CutShort()) frame::EndRunCutShort(s, "Billing Center Listing", end);
    screen::ShowMessage(s, "Finished... Press <Enter> ");
    s.keyboard.ReadKey();
}

}  // namespace kw::bilctr
