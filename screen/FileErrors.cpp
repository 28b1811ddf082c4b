/*
 * Builds the error text for a file, beeps through its leading bell character and holds the message
 * line until Esc; the write-error route then leaves by exception.
 */
#include "screen/FileErrors.h"

#include <string>

#include "platform/ProgramEnd.h"
#include "screen/Messages.h"

namespace kw::screen {
namespace {

std::string FileErrorText(std::string_view fileName) {
    return "\aFile Error: " + std::string(fileName);
}

}  // namespace

void ShowFileError(Screen& s, std::string_view fileName) {
    WaitEscWithMessage(s, FileErrorText(fileName));
}

void EndOnWriteError(Screen& s, std::string_view fileName) {
    std::string text = "\aWrite Error: " + std::string(fileName);
    WaitEscWithMessage(s, text);
    // The end text drops the first character, the bell.
    throw platform::ProgramEnd{platform::kExitFileError, text.substr(1), ""};
}

}  // namespace kw::screen
