#pragma once
// The statement message record (KWA7, file-table entry 17), four texts: a
// carried text, the two lines printed on a statement whose customer has this
// message code, a carried text.
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kw::data {

constexpr int kMessageFileEntry = 17;

struct MessageRecord {
    std::string MessageText1 = " ";  // carried
    std::string MessageLine1 = " ";
    std::string MessageLine2 = " ";
    std::string MessageText4 = " ";  // carried

    friend bool operator==(const MessageRecord&, const MessageRecord&) = default;
};

// All four texts a single blank.
void InitMessageRecord(MessageRecord& message);
MessageRecord DecodeMessageRecord(std::string_view bytes);
platform::Result<std::string> EncodeMessageRecord(const MessageRecord& message);

}  // namespace kw::data
