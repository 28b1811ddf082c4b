/*
 * Reads items separated by commas or line ends one at a time, and writes a list of items as one
 * such line. NextText does the reading and moves the position; numbers are its text converted,
 * while AtEnd and CountItems work on separate readers so that the caller's position stays put.
 */
#include "base/ItemList.h"

namespace kw::base {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

ItemReader::ItemReader(std::string_view data) : data_(data) {}

ItemReader ItemReader::ForTextFile(std::string_view text) {
    std::size_t eof = text.find('\x1A');
    return ItemReader(eof == std::string_view::npos ? text : text.substr(0, eof));
}

// Commas are not skipped, so "a,,b" gives an empty item in the middle, while blank lines and
// trailing padding give none.
void ItemReader::SkipToItem() {
    while (pos_ < data_.size() && (data_[pos_] == ' ' || IsLineEnd(data_[pos_]))) ++pos_;
}

bool ItemReader::AtEnd() const {
    ItemReader probe = *this;
    probe.SkipToItem();
    return probe.pos_ >= probe.data_.size();
}

int ItemReader::CountItems() const {
    ItemReader probe(data_);
    while (!probe.AtEnd()) probe.NextText();
    return probe.ItemsRead();
}

std::string ItemReader::NextText() {
    SkipToItem();
    // Tells an empty item from the end of the data, as both return an empty text.
    lastPresent_ = pos_ < data_.size();
    if (!lastPresent_) return "";
    ++itemsRead_;
    std::string item;
    if (data_[pos_] == '"') {
        std::size_t close = data_.find('"', pos_ + 1);
        // Without a closing quote the item runs to the end of the data, commas and line ends
        // included.
        if (close == std::string_view::npos) close = data_.size();
        item = std::string(data_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close < data_.size() ? close + 1 : close;
        // Anything between the closing quote and the delimiter is dropped.
        while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
    } else {
        std::size_t end = pos_;
        while (end < data_.size() && data_[end] != ',' && !IsLineEnd(data_[end])) ++end;
        item = std::string(data_.substr(pos_, end - pos_));
        pos_ = end;
    }
    // Consume the delimiter: a comma, CR LF, or one line-end character.
    if (pos_ < data_.size()) {
        if (data_[pos_] == '\r' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
    return item;
}

DecimalReal ItemReader::NextNumber() { return DecimalReal::FromText(NextText()); }

long ItemReader::NextInteger() {
    // Rounds before limiting to the 16-bit range: 2.5 gives 3 and 40000 gives 32767.
    long long v = NextNumber().Round(0).ToInteger();
    if (v < -32768) return -32768;
    if (v > 32767) return 32767;
    return static_cast<long>(v);
}

platform::Result<std::string> WriteItems(const std::vector<Item>& items, std::size_t recordLength) {
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) line += ',';
        const auto& value = items[i].value;
        if (const auto* text = std::get_if<std::string>(&value)) {
            // NextText knows no escape and would take the inner quote for the end of the item.
            if (text->find('"') != std::string::npos) {
                return platform::Error{"Text item " + std::to_string(i + 1) +
                                       " holds a double quote: " + *text};
            }
            line += '"';
            line += *text;
            line += '"';
        } else if (const auto* number = std::get_if<DecimalReal>(&value)) {
            line += number->ToPlainText();
        } else {
            line += std::to_string(std::get<long>(value));
        }
    }
    line += "\r\n";
    if (recordLength > 0) {
        // The length includes CR LF: "AB" and 5 need 8 bytes, and a record of 10 ends in two
        // blanks after the line end, which SkipToItem passes over.
        if (line.size() > recordLength) {
            return platform::Error{"Items need " + std::to_string(line.size()) +
                                   " bytes, more than the record length of " +
                                   std::to_string(recordLength)};
        }
        line.append(recordLength - line.size(), ' ');
    }
    return line;
}

}  // namespace kw::base
