#pragma once
// The ticket record (module KWR1): one drop-in or pick-up ticket of the ticket
// file, file-table entry 2. The fields occupy the first 256 bytes of each
// record; bytes beyond them (up to the file table's record length) are carried
// through unchanged on write. Integers are 2-byte little-endian signed, numbers
// the 4-byte record form of DecimalReal, texts blank-padded to their width.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/DecimalReal.h"

namespace kw::data {

constexpr int kTicketFieldsLength = 256;
constexpr int kTicketItemLines = 10;
constexpr int kTicketItemLength = 16;
constexpr int kTicketDropIn = 1;
constexpr int kTicketPickUp = 2;

// One item line of a ticket (16 bytes): four integers, one number, two integers.
struct TicketItem {
    std::array<int16_t, 4> Integers{};  // offsets 0, 2, 4, 6
    base::DecimalReal Number;                 // offset 8
    int16_t Pieces = 0;                 // offset 12: the item's piece count
    int16_t LastInteger = 0;            // offset 14
};

// The working copy of a ticket. Texts hold the stored characters, padding
// included, except Code, which follows the customer code rule. Fields these
// programs do not interpret are named after their 1-based position.
struct TicketRecord {
    int16_t Kind = 0;                                //   1: 1 drop-in, 2 pick-up
    std::string Code;                                //   3, 10: customer code
    std::string TicketNumber;                        //  13, 6 (stored right-justified)
    std::string Text19;                              //  19, 10
    int16_t Department = 0;                          //  29: department number 0..9
    std::string DropInDate;                          //  31, 10: drop-in date and time, MMDDYY first
    int16_t Integer41 = 0;                           //  41
    std::string Text43;                              //  43, 10
    int16_t Integer53 = 0;                           //  53
    std::string PickUpDate;                          //  55, 10: pick-up date and time, MMDDYY first
    int16_t Integer65 = 0;                           //  65
    std::string CompletionDate;                      //  67, 6: MMDDYY, blank while not complete
    std::string DueDate;                             //  73, 8: MMDDYY first
    base::DecimalReal AmountPart1;                         //  81: amount, first part
    base::DecimalReal Number85;                            //  85
    base::DecimalReal Number89;                            //  89
    base::DecimalReal AmountPart2;                         //  93: amount, second part
    std::array<TicketItem, kTicketItemLines> Items;  // 97 + 16 x (i - 1)
};


// A text placed in a field of the given width: blank-padded, left- or
// right-justified, excess characters dropped at the right.
std::string JustifiedText(std::string_view text, size_t width, bool rightJustified);

// Unpacks a record's bytes into a working copy. Bytes missing from a short
// record read as absent: shorter texts, zero numbers.
TicketRecord ReadTicketFields(std::string_view bytes);

// Packs the working copy into the first 256 bytes of the record buffer (a
// shorter buffer is first blank-filled to 256 bytes); the bytes after them are
// left as they are. Texts are left-justified, except the ticket number and a
// completion date whose numeric value is above 0, which are right-justified;
// longer texts lose their excess characters at the right.
void PackTicketFields(const TicketRecord& ticket, std::string& buffer);

// Every working field empty: texts "", integers and numbers 0.
void ClearTicket(TicketRecord& ticket);

// The ticket's amount: the numbers at positions 93 and 81.
base::DecimalReal TicketAmount(const TicketRecord& ticket);
// The ticket's pieces: the sum of the ten piece counts.
int TicketPieces(const TicketRecord& ticket);

}  // namespace kw::data
