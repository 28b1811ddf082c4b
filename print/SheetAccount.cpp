/*
 * Counts ended lines against the form length, so that ending the last line moves the account to
 * the top of a sheet marked as run onto.
 */
#include "print/SheetAccount.h"

namespace kw::print {

void SheetAccount::StartForm(int lines) {
    formLines_ = lines > 0 ? lines : 0;
    tracked_ = formLines_ > 0;
    sheetLine_ = 0;
    sheetHoldsPrint_ = false;
    ranOn_ = false;
}

void SheetAccount::LineEnded() {
    if (!Followed()) return;
    if (++sheetLine_ < formLines_) return;
    sheetLine_ = 0;
    sheetHoldsPrint_ = false;
    ranOn_ = true;
}

void SheetAccount::FormFed() {
    // A known form length is enough to follow the paper again after LoseTrack.
    if (formLines_ > 0) tracked_ = true;
    sheetLine_ = 0;
    sheetHoldsPrint_ = false;
    ranOn_ = false;
}

}  // namespace kw::print
