/*
 * Swaps the message row for a waiting text and puts the saved bytes, characters and attributes,
 * back afterwards.
 */
#include "screen/LockWaitMessage.h"

#include "screen/Messages.h"

namespace kw::screen {
namespace {

constexpr int kMessageRow = 25;
constexpr int kRowBytes = 160;
constexpr int kRowOffset = (kMessageRow - 1) * kRowBytes;

}  // namespace

void LockWaitMessage::Waiting() {
    // ReadScreenBlock fills only the length the buffer already has.
    savedRow_.assign(kRowBytes, '\0');
    s_.video.ReadScreenBlock(kRowOffset, kRowBytes, 1, savedRow_);
    ShowMessage(s_, kLockWaitText);
    s_.video.Flush();
}

void LockWaitMessage::WaitOver() {
    // An empty save means no wait was shown, so nothing is restored.
    if (savedRow_.empty()) return;
    s_.video.WriteScreenBlock(kRowOffset, kRowBytes, 1, savedRow_);
    savedRow_.clear();
    s_.video.Flush();
}

}  // namespace kw::screen
