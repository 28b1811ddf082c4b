/*
 * Converts message records to and from a line of four texts, read and written in the same order.
 */
#include "data/ArMessage.h"

#include "base/ItemList.h"

namespace kw::data {

// The member defaults give single blanks here, while decoding empty bytes gives "" in all four
// texts.
void InitMessageRecord(MessageRecord& message) { message = MessageRecord{}; }

MessageRecord DecodeMessageRecord(std::string_view bytes) {
    base::ItemReader r(bytes);
    MessageRecord message;
    message.MessageText1 = r.NextText();
    message.MessageLine1 = r.NextText();
    message.MessageLine2 = r.NextText();
    message.MessageText4 = r.NextText();
    return message;
}

platform::Result<std::string> EncodeMessageRecord(const MessageRecord& message) {
    return base::WriteItems(
        {message.MessageText1, message.MessageLine1, message.MessageLine2, message.MessageText4},
        0);
}

}  // namespace kw::data
