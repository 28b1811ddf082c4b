/*
 * Puts file errors on the message line and, for those that end the run, throws ProgramEnd after
 * the Esc. The ending functions differ in their text and share EndWithMessage.
 */
#include "screen/FileErrors.h"

#include <string>

#include "platform/ProgramEnd.h"
#include "platform/SharedFiles.h"
#include "screen/Messages.h"

namespace kw::screen {
namespace {

constexpr int kMessageRow = 25;

std::string FileErrorText(std::string_view fileName) {
    return "\aFile Error: " + std::string(fileName);
}

// The message, Esc, the message again (without its prompt) for the last
// screen, and the end with status 2.
[[noreturn]] void EndWithMessage(Screen& s, const std::string& text) {
    WaitEscWithMessage(s, text);
    // substr(1) drops the leading bell character, so a text passed in must begin with one; the
    // repeated message stays silent.
    PrintAtAttr(s, kMessageRow, 1, " " + text.substr(1) + " ", 2);
    s.video.SetAttribute(1);
    throw platform::ProgramEnd{platform::kExitFileError, text.substr(1), ""};
}

}  // namespace

void ShowFileError(Screen& s, std::string_view fileName) {
    WaitEscWithMessage(s, FileErrorText(fileName));
}

void EndOnWriteError(Screen& s, std::string_view fileName) {
    EndWithMessage(s, "\aWrite Error: " + std::string(fileName));
}

void EndOnFileError(Screen& s, std::string_view fileName) {
    EndWithMessage(s, FileErrorText(fileName));
}

// The text from LinkRefusal takes the place of the plain file name.
void EndOnRefusedLink(Screen& s, std::string_view fileName) {
    EndWithMessage(s, FileErrorText(platform::LinkRefusal(std::string(fileName))));
}

}  // namespace kw::screen
