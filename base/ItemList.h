#pragma once
// Item lists: the workstation, department, A/R and settings records, and the
// configuration text files (Kw1.Mas, KwB1.Mas, KW3.MAS), hold an ordered list of
// items written as text. ItemReader reads them back item by item; WriteItems is
// the one writer every writer of these files uses.
//
// Reading rules:
//  - blanks before an item are skipped, and so are line ends (CR, LF, NUL)
//    between items: a file's items continue across lines;
//  - an item in double quotes runs to its closing quote (commas and line ends
//    inside are kept); whatever stands after the closing quote is skipped up to
//    the next comma or line end;
//  - any other item runs to the next comma or line end (CR, LF, CR LF, a NUL
//    byte or the end of the data) and keeps its trailing blanks;
//  - an item missing at the end reads as "" (text) or 0 (number) and is not
//    counted as present, so a caller can tell how many items the data holds.
//
// Writing: texts in double quotes, numbers as their shortest decimal text
// ("86", "-12", ".5"), separated by commas, then CR LF, then blanks to the
// record length. A record whose items do not fit, or a text holding a double
// quote, is refused, never cut.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/DecimalReal.h"
#include "platform/Result.h"

namespace kw::base {

class ItemReader {
  public:
    // Reads the items of one fixed-length record (or any text). The data is
    // viewed, not copied: it must outlive the reader.
    explicit ItemReader(std::string_view data);
    // Reads a whole sequential text file: its data ends at the first Ctrl-Z
    // (character 26, the DOS end-of-file mark) when there is one.
    static ItemReader ForTextFile(std::string_view text);

    std::string NextText();
    // The numeric value of the next item (DecimalReal::FromText of its text).
    DecimalReal NextNumber();
    // A 16-bit integer item: its numeric value rounded half away from zero and
    // held to -32768..32767.
    long NextInteger();

    // Whether the item last read actually stood in the data.
    bool LastPresent() const { return lastPresent_; }
    // Items actually present among those read so far.
    int ItemsRead() const { return itemsRead_; }
    // True when no further item stands in the data.
    bool AtEnd() const;
    // The number of items the whole data holds (independent of reading).
    int CountItems() const;

  private:
    void SkipToItem();
    std::string_view data_;
    std::size_t pos_ = 0;
    int itemsRead_ = 0;
    bool lastPresent_ = false;
};

// One item to write: a text, a DecimalReal or an integer.
struct Item {
    Item(std::string text) : value(std::move(text)) {}
    Item(const char* text) : value(std::string(text)) {}
    Item(std::string_view text) : value(std::string(text)) {}
    Item(DecimalReal number) : value(number) {}
    Item(int number) : value(static_cast<long>(number)) {}
    Item(long number) : value(number) {}

    std::variant<std::string, DecimalReal, long> value;
};

// The items as one line ending in CR LF, blank-padded to recordLength bytes.
// recordLength 0: a line of a text file, not padded.
platform::Result<std::string> WriteItems(const std::vector<Item>& items, std::size_t recordLength);

}  // namespace kw::base
