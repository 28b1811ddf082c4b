/*
 * Checks how a customer's working copy is turned into a 248-byte record and back. The tests either
 * build a raw image with Stored, unpack it and compare fields, or pack a working copy and cut the
 * result apart with Bytes; both helpers count positions from 1. Several tests go in both
 * directions, so packing and unpacking that disagree on a position, width or justification are
 * noticed. What the buffer held before packing matters, because bytes 243 to 248 and whatever
 * follows them are expected to stay as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/CustomerRecord.h"

namespace kw::data {
namespace {

using namespace std::string_literals;

// A blank 248-byte record with the given bytes placed at 1-based positions.
std::string Stored(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string r(kCustomerRecordLength, ' ');
    // Replaces as many bytes as it inserts, so the length stays 248 while the field fits; a field
    // running past the end would lengthen the record. {12, "SMITH"} fills offsets 11 to 15.
    for (const auto& [position, bytes] : fields) r.replace(position - 1, bytes.size(), bytes);
    return r;
}

std::string Bytes(const std::string& buffer, int position, int width) {
    return buffer.substr(position - 1, width);
}

// The code stands in positions 2 to 11 and is read in two ways. If its number is above 0 it is a
// telephone code and loses its outer blanks; otherwise all ten bytes stay. "6175550   " becomes
// seven characters, while "ADAMS     " has the value 0 and keeps its five blanks.
TEST(CustomerRecord, CodeRuleTrimsOnlyTelephoneCodes) {
    struct Case {
        std::string stored;
        std::string code;
    } cases[] = {
        {"6175550   ", "6175550"},  // seven digits and three blanks
        {"6175550123", "6175550123"}, {"617555012A", "617555012A"},
        {" 617555 XY", "617555 XY"},   // leading blank skipped by the number reading
        {"SMITH  JOH", "SMITH  JOH"},  // a name key keeps all 10 characters
        {"ADAMS     ", "ADAMS     "},  // ... trailing blanks included
        {"0000000ABC", "0000000ABC"},  // value 0: kept untrimmed
        {"-617555   ", "-617555   "},  // negative: not above 0
        {"          ", "          "},
    };
    for (const Case& k : cases) {
        CustomerRecord c;
        UnpackCustomer(Stored({{2, k.stored}}), c);
        // The brackets make leading and trailing blanks visible in a failure message.
        EXPECT_EQ(c.Code, k.code) << "[" << k.stored << "]";
    }
}

// LastName, City, BillCycle and Branch lose blanks on both sides, while Reference, RollDate,
// LastPaymentDate and FinanceChargeToggle keep their full width. A blank date is therefore six
// blanks, but a blank Address1 is an empty string.
TEST(CustomerRecord, TextFieldsReadBackByTheirRules) {
    CustomerRecord c;
    UnpackCustomer(Stored({{1, "O"},
                           {12, "  SMITH"},
                           {42, "  JO"},
                           {102, " BOSTON"},
                           {138, " 1"},
                           {142, " 7"},
                           {155, "ABC"},
                           {170, "0315  "},
                           {182, " "}}),
                   c);
    EXPECT_EQ(c.Status, "O");
    EXPECT_EQ(c.LastName, "SMITH");
    EXPECT_EQ(c.FirstName, "  JO");  // trailing blanks only
    EXPECT_EQ(c.City, "BOSTON");
    EXPECT_EQ(c.BillCycle, "1");
    EXPECT_EQ(c.Branch, "7");
    EXPECT_EQ(c.Reference, "ABC" + std::string(12, ' '));
    EXPECT_EQ(c.RollDate, "0315  ");
    EXPECT_EQ(c.LastPaymentDate, "      ");
    EXPECT_EQ(c.FinanceChargeToggle, " ");
    EXPECT_EQ(c.Address1, "");
}

// One field read alone reads as the whole record's unpack reads it, from a
// whole buffer and from buffers cut short before, inside and after it.
TEST(CustomerRecord, OneTextFieldReadsAsTheWholeUnpack) {
    const std::string whole = Stored(
        {{2, "6175550   "}, {12, "  SMITH"}, {42, "  JO   "}, {102, " BOSTON"}, {170, "0315  "}});
    using Member = std::string CustomerRecord::*;
    // The same member pointer selects the field read alone and the field of the unpacked copy it
    // is compared with.
    const Member members[] = {&CustomerRecord::Code, &CustomerRecord::LastName,
                              &CustomerRecord::FirstName, &CustomerRecord::City,
                              &CustomerRecord::RollDate};
    // FirstName starts at 42, so 45 bytes leave four of its fifteen, "  JO". At 20 the cut falls
    // inside LastName, and City and RollDate lie wholly beyond all three short buffers.
    for (std::size_t length :
         {std::size_t{248}, std::size_t{45}, std::size_t{20}, std::size_t{0}}) {
        const std::string buffer = whole.substr(0, length);
        CustomerRecord c;
        UnpackCustomer(buffer, c);
        for (Member m : members)
            EXPECT_EQ(UnpackCustomerText(buffer, m), c.*m) << "buffer of " << length << " bytes";
    }
    // The loop compares the two readings only with each other; this pins the value, so both being
    // wrong in the same way is caught.
    EXPECT_EQ(UnpackCustomerText(whole, &CustomerRecord::FirstName), "  JO");
}

TEST(CustomerRecord, TextFieldsArePlacedByTheirJustification) {
    CustomerRecord c;
    c.BillCycle = "1";
    c.Spare1 = "123";                         // right-justified, excess cut at the right
    // If the left end were cut instead, the closing R would land in the last byte of the field.
    c.LastName = std::string(35, 'L') + "R";  // excess cut at the right
    c.Route = "R1";
    c.Reference = "ABC";
    std::string buffer;
    // An empty buffer is brought up to the full record length here, so a new record needs no
    // sizing beforehand.
    PackCustomer(c, buffer);
    ASSERT_EQ(buffer.size(), 248u);
    EXPECT_EQ(Bytes(buffer, 138, 2), " 1");
    EXPECT_EQ(Bytes(buffer, 136, 2), "12");
    EXPECT_EQ(Bytes(buffer, 12, 30), std::string(30, 'L'));
    EXPECT_EQ(Bytes(buffer, 42, 15), std::string(15, ' '));
    EXPECT_EQ(Bytes(buffer, 128, 6), "R1    ");
    EXPECT_EQ(Bytes(buffer, 155, 15), "ABC" + std::string(12, ' '));

    CustomerRecord back;
    UnpackCustomer(buffer, back);
    // The round trip restores BillCycle to "1", but Reference comes back with the blanks that
    // packing added.
    EXPECT_EQ(back.BillCycle, "1");
    EXPECT_EQ(back.Reference, "ABC" + std::string(12, ' '));
}

TEST(CustomerRecord, NumbersUseTheFourByteForm) {
    struct Case {
        const char* text;
        // Needs the s suffix on its literals: a plain literal would end at the first zero byte.
        std::string bytes;
    } cases[] = {
        {"1234.56", "\x44\x12\x34\x56"s}, {"0", "\x00\x00\x00\x00"s},
        {"86", "\x42\x86\x00\x00"s},      {"-12", "\xC2\x12\x00\x00"s},
        {".02", "\x3F\x20\x00\x00"s},     {"500", "\x43\x50\x00\x00"s},
    };
    for (const Case& k : cases) {
        CustomerRecord c;
        c.YtdSales = base::DecimalReal::FromText(k.text);
        c.Age3 = base::DecimalReal::FromText(k.text);
        std::string buffer;
        PackCustomer(c, buffer);
        EXPECT_EQ(Bytes(buffer, 187, 4), k.bytes) << k.text;
        EXPECT_EQ(Bytes(buffer, 227, 4), k.bytes) << k.text;

        // 1234.56 uses all six digits the form can hold, so no case loses anything on the way
        // back.
        CustomerRecord back;
        UnpackCustomer(buffer, back);
        EXPECT_EQ(back.YtdSales, base::DecimalReal::FromText(k.text)) << k.text;
        EXPECT_EQ(back.Age3, base::DecimalReal::FromText(k.text)) << k.text;
    }
}

// Every field of the record at its position, width and justification: a
// working copy with a distinct value in each field, packed, gives exactly
// this 248-byte image, and the image reads back into the same working copy.
TEST(CustomerRecord, EveryFieldAtItsPosition) {
    CustomerRecord c;
    std::string image(kCustomerRecordLength, '?');  // reserved bytes stay '?'
    int next = 1;                                   // the position the next field must start at
    // Sets a field in the working copy and its bytes in the image, then moves next behind it.
    // Checking position against next proves the list has no gap or overlap: after Status at 1 with
    // width 1, the next call must say 2. A failed ASSERT leaves just the lambda, with next
    // unmoved, so the calls after it fail too.
    auto text = [&](std::string CustomerRecord::*member, int position, int width,
                    const std::string& value, const std::string& stored) {
        ASSERT_EQ(position, next) << value;
        ASSERT_EQ(static_cast<int>(stored.size()), width) << value;
        c.*member = value;
        image.replace(position - 1, width, stored);
        next = position + width;
    };
    // A value shorter than its field shows the justification: "A" in CustomerType is stored as "A
    // ", "S" in Spare1 as " S".
    text(&CustomerRecord::Status, 1, 1, "O", "O");
    text(&CustomerRecord::Code, 2, 10, "6175550", "6175550   ");
    text(&CustomerRecord::LastName, 12, 30, "LAST", "LAST" + std::string(26, ' '));
    text(&CustomerRecord::FirstName, 42, 15, "FIRST", "FIRST" + std::string(10, ' '));
    text(&CustomerRecord::Address1, 57, 25, "ADDR ONE", "ADDR ONE" + std::string(17, ' '));
    text(&CustomerRecord::Address2, 82, 20, "ADDR TWO", "ADDR TWO" + std::string(12, ' '));
    text(&CustomerRecord::City, 102, 15, "CITY", "CITY" + std::string(11, ' '));
    text(&CustomerRecord::State, 117, 2, "MA", "MA");
    text(&CustomerRecord::Zip, 119, 9, "02134", "02134    ");
    text(&CustomerRecord::Route, 128, 6, "R7", "R7    ");
    text(&CustomerRecord::CustomerType, 134, 2, "A", "A ");
    text(&CustomerRecord::Spare1, 136, 2, "S", " S");
    text(&CustomerRecord::BillCycle, 138, 2, "3", " 3");
    text(&CustomerRecord::AccountRep, 140, 2, "BT", "BT");
    text(&CustomerRecord::Branch, 142, 2, "4", " 4");
    text(&CustomerRecord::ClassCode, 144, 2, "K", " K");
    text(&CustomerRecord::Release, 146, 1, "D", "D");
    text(&CustomerRecord::MessageCode, 147, 2, "5", " 5");
    text(&CustomerRecord::TermsCode, 149, 2, "6", " 6");
    text(&CustomerRecord::TaxCode, 151, 2, "10", "10");
    text(&CustomerRecord::CreditLimitCode, 153, 2, "8", " 8");
    // Set with its blanks already in place, because it reads back that way and the final
    // comparison of working copies would fail for a bare "REF".
    text(&CustomerRecord::Reference, 155, 15, "REF" + std::string(12, ' '),
         "REF" + std::string(12, ' '));
    text(&CustomerRecord::RollDate, 170, 6, "010295", "010295");
    text(&CustomerRecord::LastPaymentDate, 176, 6, "120194", "120194");
    text(&CustomerRecord::FinanceChargeToggle, 182, 1, "Y", "Y");

    // The numbers 1 to 15 in position order: 0x41 d 0 0.
    base::DecimalReal CustomerRecord::*numbers[] = {&CustomerRecord::CurrentPayments,
                                                    &CustomerRecord::YtdSales,
                                                    &CustomerRecord::YtdPieces,
                                                    &CustomerRecord::PtdSales,
                                                    &CustomerRecord::PtdPieces,
                                                    &CustomerRecord::PtdFinanceCharges,
                                                    &CustomerRecord::PreviousBalance,
                                                    &CustomerRecord::CurrentBalance,
                                                    &CustomerRecord::CurrentCharges,
                                                    &CustomerRecord::Age1,
                                                    &CustomerRecord::Age2,
                                                    &CustomerRecord::Age3,
                                                    &CustomerRecord::YtdFinanceCharges,
                                                    &CustomerRecord::CurrentFinanceCharges,
                                                    &CustomerRecord::Spare2};
    for (int i = 0; i < 15; ++i) {
        const int value = i + 1;
        c.*numbers[i] = base::DecimalReal::FromInt(value);
        // The digits start at the left half of the second byte: 7 gives 41 70 00 00 and 12 gives
        // 42 12 00 00.
        const std::string bytes =
            value < 10 ? std::string{'\x41', static_cast<char>(value << 4)}
                       : std::string{'\x42', static_cast<char>((value / 10) << 4 | value % 10)};
        image.replace(static_cast<std::size_t>(next - 1), 4, bytes + std::string(2, '\0'));
        next += 4;
    }
    // The text ends at 182, and fifteen numbers of four bytes fill 183 to 242.
    ASSERT_EQ(next, 243);  // the six reserved bytes follow

    std::string buffer(kCustomerRecordLength, '?');
    PackCustomer(c, buffer);
    // Compared byte by byte, so that a failure names the first wrong position.
    for (int at = 0; at < kCustomerRecordLength; ++at) {
        ASSERT_EQ(buffer[at], image[at]) << "position " << at + 1;
    }
    CustomerRecord back;
    // Unpacks the hand-made image, not the packed buffer, so the reading is checked independently
    // of PackCustomer.
    UnpackCustomer(image, back);
    EXPECT_EQ(back, c);
}

TEST(CustomerRecord, NewRecordBytes) {
    CustomerRecord c;
    c.YtdSales = base::DecimalReal::FromText("99");  // overwritten by the clear
    // AccountRep is expected to be the first two characters of the date text, and Branch the last
    // argument.
    ClearCustomer(c, "03/15/95", "7");
    EXPECT_EQ(c.AccountRep, "03");
    EXPECT_EQ(c.Branch, "7");

    std::string buffer(248, '#');  // what the buffer held before
    PackCustomer(c, buffer);
    struct Expect {
        int position;
        std::string bytes;
    } expected[] = {
        {1, "O"},
        {2, "X         "},
        {12, "X" + std::string(29, ' ')},
        {42, std::string(15, ' ')},
        {134, "C "},
        {136, " 1"},
        {138, "  "},
        {140, "03"},
        {142, " 7"},
        {144, "NW"},
        {146, "P"},
        {147, " 0"},
        {149, " 0"},
        {151, " 0"},
        {153, " 0"},
        {155, std::string(15, ' ')},
        {170, std::string(12, ' ')},
        {182, "N"},
        {183, std::string(60, '\0')},  // every numeric field zero
        {243, "######"},               // reserved bytes as the buffer held them
    };
    // An entry may span several fields: the twelve blanks at 170 cover RollDate and
    // LastPaymentDate.
    for (const Expect& e : expected) {
        EXPECT_EQ(Bytes(buffer, e.position, static_cast<int>(e.bytes.size())), e.bytes)
            << "at " << e.position;
    }
}

// A stored record is changed by unpacking, editing and packing into the same buffer. Packing must
// write just the bytes the working copy knows, or a rewrite would destroy the rest.
TEST(CustomerRecord, RewriteKeepsReservedAndTrailingBytes) {
    std::string buffer = Stored({{1, "O"}, {2, "6175550123"}, {243, "RSV123"}});
    buffer += "TAIL";  // a file-table record length beyond 248
    buffer.replace(186, 4, "\x44\x12\x34\x56"s);
    CustomerRecord c;
    UnpackCustomer(buffer, c);
    c.YtdSales += base::DecimalReal::FromText("1");
    PackCustomer(c, buffer);
    EXPECT_EQ(buffer.size(), 252u);
    EXPECT_EQ(Bytes(buffer, 243, 10), "RSV123TAIL");
    // 1234.56 plus 1 is 1235.56, so a single byte of the number differs.
    EXPECT_EQ(Bytes(buffer, 187, 4), "\x44\x12\x35\x56"s);
    EXPECT_EQ(Bytes(buffer, 2, 10), "6175550123");
}

// Missing bytes count as blanks. In "OADAMS" the O is the status and the other five letters begin
// the code, which is no telephone code and so is filled up to ten characters. A number beyond the
// end reads as zero.
TEST(CustomerRecord, ShortBufferReadsAsBlanks) {
    CustomerRecord c;
    UnpackCustomer("OADAMS", c);
    EXPECT_EQ(c.Status, "O");
    EXPECT_EQ(c.Code, "ADAMS     ");
    EXPECT_EQ(c.LastName, "");
    EXPECT_TRUE(c.CurrentBalance.IsZero());
}

}  // namespace
}  // namespace kw::data
