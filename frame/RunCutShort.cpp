#include "frame/RunCutShort.h"

#include "platform/ProgramEnd.h"
#include "screen/Messages.h"

namespace kw::frame {

std::string RunCutShortText(const std::string& run, const data::WalkEnd& end) {
    const std::string index = end.indexName.empty() ? "the index" : end.indexName;
    return " * " + run + " NOT Finished: Stopped by " + index + " (Index Code " +
           std::to_string(end.status) + ") * ";
}

void EndRunCutShort(screen::Screen& s, const std::string& run, const data::WalkEnd& end,
                    const std::string& done) {
    const std::string text = RunCutShortText(run, end);
    screen::ShowKeyBar(s, text);
    if (!done.empty()) screen::ShowInfoLine(s, done);
    const std::string index = end.indexName.empty() ? "the index" : end.indexName;
    screen::WaitEscWithMessage(s, "Run kwidx check on " + index + ", then this run again");
    std::string message = text.substr(3, text.size() - 6);
    if (!done.empty()) message += "; " + done;
    throw platform::ProgramEnd{platform::kExitFileError, message, {}};
}

}  // namespace kw::frame
