/*
 * Checks ticket records at three levels: the bytes of a record, records in a random-access file,
 * and tickets reached through an index. The plain tests read a hand-built 300-byte record into
 * fields, pack it back and compare bytes, keys and selects. TicketFileTest puts three such records
 * on a temporary drive and looks at locking, failed reads and refused writes. TicketIndexTest
 * first fills an index through the kit, then writes the data file in the order of the record
 * numbers handed out, and then opens both together. Its later tests close the two files before
 * they change or reopen them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/DecimalReal.h"
#include "data/CustomerRecord.h"
#include "data/IndexAccess.h"
#include "data/Network.h"
#include "data/TicketFile.h"
#include "data/TicketIndex.h"
#include "data/TicketKeys.h"
#include "data/TicketRecord.h"
#include "data/TicketSelects.h"
#include "indexkit/IndexKit.h"
#include "platform/ProgramEnd.h"
#include "screen/ScreenFixture.h"
#include "support/NullDisplay.h"
#include "support/TempDir.h"

namespace kw::data {
namespace {

using namespace std::chrono_literals;

// The fields end at position 256, so 300 leaves positions 257 to 300 outside them. Tests that
// compare whole buffers rely on this gap to notice a pack that touches bytes it has no field for.
constexpr size_t kRecordLength = 300;  // the file table's length: 44 bytes beyond the fields
// Exactly 44 characters, the size of the gap. A longer text placed at 257 would make the record
// grow past 300 bytes, and a shorter one would leave blanks at its end.
const std::string kTail = "TAIL BYTES NO FIELD NAMES, KEPT AS THEY ARE.";

// Positions count from 1, as in the record layout, hence the minus 1. The same number of bytes is
// taken out and put in, so the length stays as it was while the bytes fit inside the record. Bytes
// running past the end would lengthen it, and position 0 would throw.
void Put(std::string& record, size_t pos, const std::string& bytes) {
    record.replace(pos - 1, bytes.size(), bytes);
}
// Gives the two-byte form, low byte first. The cast to an unsigned type keeps the two's complement
// bits of a negative value: -2 becomes 0xFFFE and is stored as FE FF.
std::string Integer(int value) {
    const auto bits = static_cast<uint16_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}
// Takes the bytes as numbers, so zero bytes and values above 127 can be written plainly. A string
// made from a literal would end at the first zero byte.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}
base::DecimalReal Num(const char* text) { return base::DecimalReal::FromText(text); }

// A drop-in ticket as another program of the business writes it, byte by byte.
std::string RealLookingRecord() {
    // Starting from blanks means that a text field needs its full width only for readability,
    // while binary fields must be put in explicitly: two blanks read as an integer would not be 0.
    std::string r(kRecordLength, ' ');
    Put(r, 1, Integer(1));
    Put(r, 3, "5551234   ");
    Put(r, 13, "  1234");
    Put(r, 19, "CLERK 07  ");
    Put(r, 29, Integer(3));
    Put(r, 31, "0102870930");
    Put(r, 41, Integer(7));
    Put(r, 43, "0103871215");
    Put(r, 53, Integer(0));
    Put(r, 55, "          ");
    Put(r, 65, Integer(-2));
    Put(r, 67, "010387");
    Put(r, 73, "01058712");
    // In these four-byte numbers the first byte holds sign and exponent and the others hold
    // decimal digits, two to a byte. 42 12 50 is .1250 times 10 to the power 2, which is 12.5; the
    // high bit in C1 below makes -1.5.
    Put(r, 81, Bytes({0x42, 0x12, 0x50, 0x00}));  // 12.5
    Put(r, 85, Bytes({0x00, 0x00, 0x00, 0x00}));  // 0
    Put(r, 89, Bytes({0xC1, 0x15, 0x00, 0x00}));  // -1.5
    Put(r, 93, Bytes({0x41, 0x32, 0x50, 0x00}));  // 3.25
    // Ten items of 16 bytes follow from position 97: four integers, a four-byte number at +8, the
    // pieces at +12 and a last integer at +14. The tenth starts at 97 + 144 = 241 and ends at 256,
    // directly before the tail.
    for (int i = 0; i < 10; ++i) {
        const size_t line = 97 + 16 * i;
        Put(r, line, Integer(i + 1) + Integer(20 + i) + Integer(0) + Integer(-1));
        Put(r, line + 8, i == 0 ? Bytes({0x41, 0x47, 0x50, 0x00}) : Bytes({0, 0, 0, 0}));
        // Only items 0, 1 and 9 have pieces, so a sum that misses the first or last item differs
        // from the expected 3 + 2 + 5 = 10.
        Put(r, line + 12, Integer(i == 0 ? 3 : i == 1 ? 2 : i == 9 ? 5 : 0));
        Put(r, line + 14, Integer(1000 * i));
    }
    Put(r, 257, kTail);
    return r;
}

// Nearly every field has a value of its own, so a field read from a wrong position shows up. The
// text fields also fix the blanks: the code loses its trailing ones, while the ticket number keeps
// the two in front and an empty pick-up date stays ten blanks.
TEST(TicketRecord, ReadsEveryField) {
    const TicketRecord t = ReadTicketFields(RealLookingRecord());
    EXPECT_EQ(t.Kind, 1);
    EXPECT_EQ(t.Code, "5551234");
    EXPECT_EQ(t.TicketNumber, "  1234");
    EXPECT_EQ(t.Text19, "CLERK 07  ");
    EXPECT_EQ(t.Department, 3);
    EXPECT_EQ(t.DropInDate, "0102870930");
    EXPECT_EQ(t.Integer41, 7);
    EXPECT_EQ(t.Text43, "0103871215");
    EXPECT_EQ(t.Integer53, 0);
    EXPECT_EQ(t.PickUpDate, std::string(10, ' '));
    EXPECT_EQ(t.Integer65, -2);
    EXPECT_EQ(t.CompletionDate, "010387");
    EXPECT_EQ(t.DueDate, "01058712");
    EXPECT_EQ(t.AmountPart1, Num("12.5"));
    EXPECT_EQ(t.Number85, Num("0"));
    EXPECT_EQ(t.Number89, Num("-1.5"));
    EXPECT_EQ(t.AmountPart2, Num("3.25"));
    EXPECT_EQ(t.Items[0].Integers, (std::array<int16_t, 4>{1, 20, 0, -1}));
    EXPECT_EQ(t.Items[0].Number, Num("4.75"));
    EXPECT_EQ(t.Items[0].Pieces, 3);
    EXPECT_EQ(t.Items[9].Integers, (std::array<int16_t, 4>{10, 29, 0, -1}));
    EXPECT_EQ(t.Items[9].Pieces, 5);
    // The last integer of item i is 1000 * i, so 9000 here proves that the step of 16 bytes holds
    // up to the final two bytes of the fields.
    EXPECT_EQ(t.Items[9].LastInteger, 9000);
}

TEST(TicketRecord, AmountAndPieces) {
    const TicketRecord t = ReadTicketFields(RealLookingRecord());
    EXPECT_EQ(TicketAmount(t), Num("15.75"));  // 3.25 + 12.5; 85 and 89 are not part of it
    EXPECT_EQ(TicketPieces(t), 10);            // 3 + 2 + 5; no other field counts

    // Negative values are summed like others: nine items of 1 and one of -3 give 6, and 100 - 4.1
    // gives exactly 95.9 because the arithmetic is decimal. A default-made record has to count as
    // zero in both sums.
    TicketRecord other;
    other.AmountPart1 = Num("-4.1");
    other.AmountPart2 = Num("100");
    for (auto& item : other.Items) item.Pieces = 1;
    other.Items[4].Pieces = -3;
    EXPECT_EQ(TicketAmount(other), Num("95.9"));
    EXPECT_EQ(TicketPieces(other), 6);
    EXPECT_EQ(TicketPieces(TicketRecord()), 0);
    EXPECT_TRUE(TicketAmount(TicketRecord()).IsZero());
}

// A TicketRecord does not carry the 44 bytes behind the fields, so they survive only if packing
// leaves the target buffer's own bytes in place. The first half packs over the same record, the
// second over a buffer of x characters, which tells kept bytes from copied ones.
TEST(TicketRecord, BytesRoundTripWithTheUnnamedBytes) {
    const std::string original = RealLookingRecord();
    std::string buffer = original;
    PackTicketFields(ReadTicketFields(original), buffer);
    EXPECT_EQ(buffer, original);

    // Packed over another record's buffer: the fields are replaced, the bytes
    // after them stay those of the buffer.
    std::string other(kRecordLength, 'x');
    PackTicketFields(ReadTicketFields(original), other);
    EXPECT_EQ(other.substr(0, 256), original.substr(0, 256));
    EXPECT_EQ(other.substr(256), std::string(kRecordLength - 256, 'x'));
}

// The rule looks at the numeric value of the first seven characters. If it is above 0, the whole
// ten-character text is trimmed on both sides; otherwise it comes back unchanged, blanks included.
// Thus "      1   " has its digit as the seventh character and becomes "1", while "       12 " has
// seven blanks in front and is kept.
TEST(TicketRecord, CodeRule) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"5551234   ", "5551234"},                                   // a telephone number: trimmed
        {"  555123  ", "555123"},                                    // leading blanks go too
        {"2125550199", "2125550199"}, {"SMITH J   ", "SMITH J   "},  // letters first: kept whole
        {"0000000ABC", "0000000ABC"},  // value 0 over the first 7 characters
        {"-555123   ", "-555123   "},  // a negative value is not above 0
        {"       12 ", "       12 "},  // the number lies beyond the first 7
        {"      1   ", "1"},          {"          ", "          "},
    };
    for (const auto& [stored, code] : cases) {
        EXPECT_EQ(CodeByCodeRule(stored), code) << "[" << stored << "]";
        std::string record = RealLookingRecord();
        Put(record, 3, stored);
        // The same cases go through a whole record as well, so the field reader must apply the
        // rule to the ten bytes at position 3 and not merely trim them.
        EXPECT_EQ(ReadTicketFields(record).Code, code) << "[" << stored << "]";
    }
}

// Ticket number and completion date are set right in their six characters when their numeric value
// is above 0, and left otherwise. The code is set left whatever it holds. Blanks inside the given
// text count as part of it: "12 " becomes "   12 " and the code "  42" keeps its leading blanks.
TEST(TicketRecord, TextJustificationOnWrite) {
    struct Case {
        std::string ticketNumber, completion, code;
        std::string at13, at67, at3;
    };
    const std::vector<Case> cases = {
        {"1234", "010387", "5551234", "  1234", "010387", "5551234   "},
        {"1234", "10387", "abc", "  1234", " 10387", "abc       "},  // a number above 0: right
        {"1234567", "", "ABCDEFGHIJKL", "123456", "      ", "ABCDEFGHIJ"},  // excess cut right
        {"", "0", "", "      ", "0     ", "          "},  // 0 is not above 0: left
        {"12 ", "DONE", "  42", "   12 ", "DONE  ", "  42      "},
    };
    for (const auto& c : cases) {
        TicketRecord t = ReadTicketFields(RealLookingRecord());
        t.TicketNumber = c.ticketNumber;
        t.CompletionDate = c.completion;
        t.Code = c.code;
        std::string buffer = RealLookingRecord();
        PackTicketFields(t, buffer);
        // Substring offsets count from 0, so 12, 66 and 2 here are the record positions 13, 67 and
        // 3.
        EXPECT_EQ(buffer.substr(12, 6), c.at13) << c.ticketNumber;
        EXPECT_EQ(buffer.substr(66, 6), c.at67) << c.completion;
        EXPECT_EQ(buffer.substr(2, 10), c.at3) << c.code;
        EXPECT_EQ(buffer.substr(72, 8), "01058712");  // the neighbours are untouched
        EXPECT_EQ(buffer.substr(18, 10), "CLERK 07  ");
    }
}

TEST(TicketRecord, ClearedTicketPacksAsAnEmptyRecord) {
    TicketRecord t = ReadTicketFields(RealLookingRecord());
    ClearTicket(t);
    EXPECT_EQ(t.Kind, 0);
    EXPECT_EQ(t.Code, "");
    EXPECT_EQ(t.TicketNumber, "");
    EXPECT_EQ(t.DueDate, "");
    EXPECT_TRUE(t.AmountPart1.IsZero());
    EXPECT_EQ(t.Items[0].Integers[0], 0);
    EXPECT_EQ(t.Items[9].Pieces, 0);

    // Packing into an empty buffer has to bring it to the 256 bytes of the fields, not to the 300
    // of the file's record. There is no tail to keep in this case.
    std::string buffer;  // no record read yet
    PackTicketFields(t, buffer);
    ASSERT_EQ(buffer.size(), 256u);
    std::string expected(256, ' ');
    // Built by count, because a literal of zero bytes would convert to an empty string and Put
    // would then change nothing.
    const std::string zero2(2, '\0'), zero4(4, '\0');
    for (size_t pos : {1, 29, 41, 53, 65}) Put(expected, pos, zero2);
    for (size_t pos : {81, 85, 89, 93}) Put(expected, pos, zero4);
    // The ten items hold no text, so all 160 of their bytes are zero in a cleared record, unlike
    // the text fields, which are blanks.
    Put(expected, 97, std::string(160, '\0'));
    EXPECT_EQ(buffer, expected);
}

// The values are chosen to reveal byte order, sign and range: 258 is 0x0102 and must appear as 02
// 01, and 32767 and -32768 are the limits of a two-byte integer. Reading the buffer back then
// shows that both directions agree.
TEST(TicketRecord, IntegersAndNumbersInTheirBinaryForms) {
    TicketRecord t;
    t.Kind = 2;
    t.Department = 9;
    t.Integer65 = -2;
    t.Integer41 = 32767;
    t.Integer53 = -32768;
    t.AmountPart1 = Num("1234.56");
    t.AmountPart2 = Num("-.02");
    t.Items[3].Pieces = 258;
    t.Items[3].Number = Num("86");
    std::string buffer;
    PackTicketFields(t, buffer);
    EXPECT_EQ(buffer.substr(0, 2), Bytes({2, 0}));
    EXPECT_EQ(buffer.substr(28, 2), Bytes({9, 0}));
    EXPECT_EQ(buffer.substr(64, 2), Bytes({0xFE, 0xFF}));
    EXPECT_EQ(buffer.substr(40, 2), Bytes({0xFF, 0x7F}));
    EXPECT_EQ(buffer.substr(52, 2), Bytes({0x00, 0x80}));
    EXPECT_EQ(buffer.substr(80, 4), Bytes({0x44, 0x12, 0x34, 0x56}));
    // The sign bit of BF is set and the remaining 3F is one below 40, so the exponent is -1: -.2
    // times 10 to the power -1 is -.02.
    EXPECT_EQ(buffer.substr(92, 4), Bytes({0xBF, 0x20, 0x00, 0x00}));
    // Item 3 begins at offset 96 + 3 * 16 = 144, with its number 8 and its pieces 12 bytes further
    // on.
    EXPECT_EQ(buffer.substr(96 + 48 + 8, 4), Bytes({0x42, 0x86, 0x00, 0x00}));
    EXPECT_EQ(buffer.substr(96 + 48 + 12, 2), Bytes({0x02, 0x01}));
    const TicketRecord back = ReadTicketFields(buffer);
    EXPECT_EQ(back.Integer41, 32767);
    EXPECT_EQ(back.Integer53, -32768);
    EXPECT_EQ(back.AmountPart2, Num("-.02"));
    EXPECT_EQ(back.Items[3].Pieces, 258);
}

// Position 81 plus four bytes ends at 84, so the first amount is still complete. The fields behind
// the cut must come out as zero instead of failing, and an empty string must be accepted too.
TEST(TicketRecord, ShortRecordReadsWhatItHolds) {
    const std::string record = RealLookingRecord().substr(0, 84);  // up to the first amount
    const TicketRecord t = ReadTicketFields(record);
    EXPECT_EQ(t.Code, "5551234");
    EXPECT_EQ(t.AmountPart1, Num("12.5"));
    EXPECT_TRUE(t.AmountPart2.IsZero());
    EXPECT_EQ(TicketPieces(t), 0);
    EXPECT_EQ(ReadTicketFields("").Code, "");
}

// Key 1 is the kind, the ticket number set right in 6 and the given number without padding. Key 2
// is the kind, the code set left in 10 and the ticket number set right in 6, together 17
// characters. Key 3 is the kind and the name cut or filled to 10. Letters in keys 2 and 3 are
// turned to upper case.
TEST(TicketKeys, KeyTexts) {
    TicketRecord t = ReadTicketFields(RealLookingRecord());
    EXPECT_EQ(TicketKey1(t, 10387), "1  123410387");
    EXPECT_EQ(TicketKey2(t), "15551234     1234");
    EXPECT_EQ(TicketKey2(t).size(), 17u);
    EXPECT_EQ(TicketKey3(t, "Smith"), "1SMITH     ");

    t.Kind = 2;
    t.Code = "smith j   ";  // a code of letters, kept whole by the code rule
    t.TicketNumber = "98";
    EXPECT_EQ(TicketKey1(t, 0), "2    980");
    EXPECT_EQ(TicketKey2(t), "2SMITH J       98");
    EXPECT_EQ(TicketKey3(t, "a very long name"), "2A VERY LON");

    // A search for kind + code finds the key of this customer's tickets.
    t.Code = "5551234";
    EXPECT_EQ(TicketKey2(t).substr(0, 8), "2" + t.Code);
}

// Both selects must be passed when both are on. The due date is compared as a date up to and
// including the limit: as plain text, 010287 would sort before 123186 although it is the later
// day. The last two digits of the eight-character due date play no part in these cases.
TEST(TicketSelects, DropInSelects) {
    struct Case {
        std::string completion, due;  // of the ticket
        std::string completedOnly, dueDateFilter, dueDate;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"", "", "", "N", "", true},                  // not asked: everything
        {"      ", "01058712", "Y", "N", "", false},  // not complete
        {"010387", "01058712", "Y", "N", "", true},
        {"  ", "01058712", "N", "N", "", true},
        {"", "01028700", "N", "Y", "123186", false},  // due 01/02/87 after 12/31/86
        {"", "12318600", "N", "Y", "123186", true},   // the same day
        {"", "12308600", "N", "Y", "123186", true},
        {"", "        ", "N", "Y", "123186", true},   // a blank due date passes
        {"", "12319900", "N", "Y", "010200", true},   // 1999 before 2000
        {"", "01020000", "N", "Y", "123199", false},  // 2000 after 1999
        {"", "01028700", "N", "N", "123186", true},   // the filter is off
        {"", "01028700", "Y", "Y", "123186", false},  // both selects
        {"010387", "12318600", "Y", "Y", "123186", true},
    };
    for (const auto& c : cases) {
        TicketRecord t;
        t.CompletionDate = c.completion;
        t.DueDate = c.due;
        // Filled by position, so the three strings must stay in the order in which DropInSelects
        // declares its members.
        const DropInSelects selects{c.completedOnly, c.dueDateFilter, c.dueDate};
        EXPECT_EQ(PassesDropInSelects(t, selects), c.passes)
            << "completion [" << c.completion << "] due [" << c.due << "] " << c.completedOnly
            << c.dueDateFilter << " " << c.dueDate;
    }
}

// A ticket file TICKET.DAT on drive F, open as file 2 with 300-byte records,
// holding three copies of the real-looking ticket.
class TicketFileTest : public ::testing::Test {
  protected:
    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow. The objects are made in order of need: the file set takes the file system, and the
    // network takes both.
    TicketFileTest() {
        fs_ = std::make_unique<platform::DosFileSystem>(
            std::map<char, std::string>{{'F', dir_.Path()}}, dir_.Path());
        files_ = std::make_unique<platform::FileSet>(*fs_);
        net_ = std::make_unique<Network>(std::nullopt, *fs_, *files_, locks_, video_);
        EXPECT_TRUE(
            files_->Open(kTicketFileNo, "F:TICKET.DAT", platform::FileMode::Random, kRecordLength)
                .ok());
        for (long n = 1; n <= 3; ++n) {
            EXPECT_TRUE(files_->WriteRecord(kTicketFileNo, n, RealLookingRecord()).ok());
        }
    }
    ~TicketFileTest() override { files_->CloseAll(); }
    // Plays a second station with a lock object of its own. The short wait of 10 ms makes a record
    // still locked through locks_ answer false quickly instead of holding up the test.
    bool OtherCanLock(long recordNo) {
        platform::RecordLocks other(10ms);
        other.LogRecord(files_->Path(kTicketFileNo), recordNo);
        return other.LockRecordSet().ok();
    }

    // Members are destroyed in reverse order, so net_ goes before the file set, locks and video it
    // was built with, and the directory goes last. Keep that order when adding members.
    test::TempDir dir_;
    std::unique_ptr<platform::DosFileSystem> fs_;
    std::unique_ptr<platform::FileSet> files_;
    platform::RecordLocks locks_{100ms};
    test::NullDisplay display_;
    screen::Video video_{display_};
    std::unique_ptr<Network> net_;
};

// Changes three fields of the middle record and compares all 300 bytes, so neither the tail nor a
// neighbouring field may change. Records 1 and 3 are compared too, which would reveal a write at
// the wrong offset.
TEST_F(TicketFileTest, WritesATicketBackInItsOwnRecord) {
    TicketFile ticket;
    ASSERT_TRUE(ReadTicket(*files_, kTicketFileNo, 2, ticket).ok());
    EXPECT_EQ(ticket.Ticket.Code, "5551234");
    ticket.Ticket.CompletionDate = "10887";
    ticket.Ticket.Items[1].Pieces = 4;
    ticket.Ticket.AmountPart2 = Num("7");
    ASSERT_TRUE(WriteTicket(*net_, *files_, kTicketFileNo, 2, ticket).ok());

    auto record = files_->ReadRecord(kTicketFileNo, 2);
    ASSERT_TRUE(record.ok());
    std::string expected = RealLookingRecord();
    Put(expected, 67, " 10887");
    // The pieces of item 1: 97 + 16 is the start of the item and 12 the distance to its pieces,
    // giving position 125.
    Put(expected, 97 + 16 + 12, Integer(4));
    Put(expected, 93, Bytes({0x41, 0x70, 0x00, 0x00}));
    EXPECT_EQ(*record, expected);
    EXPECT_EQ(record->substr(256), kTail);
    for (long n : {1, 3}) {
        EXPECT_EQ(*files_->ReadRecord(kTicketFileNo, n), RealLookingRecord()) << n;
    }
    EXPECT_TRUE(OtherCanLock(2));  // the lock was released after the write

    TicketFile again;
    ASSERT_TRUE(ReadTicket(*files_, kTicketFileNo, 2, again).ok());
    // The pieces are now 3 + 4 + 5 = 12 and the amount is 12.5 + 7 = 19.5, read afresh from the
    // file.
    EXPECT_EQ(TicketPieces(again.Ticket), 12);
    EXPECT_EQ(TicketAmount(again.Ticket), Num("19.5"));
}

// The other lock object lives until the end of the test, so record 3 stays locked during the whole
// write. The write is still expected to succeed and to reach the file: a lock that cannot be had
// does not stop it.
TEST_F(TicketFileTest, WriteGoesAheadWhileAnotherStationHoldsTheRecord) {
    platform::RecordLocks other(10ms);
    ASSERT_TRUE(other.LogRecord(files_->Path(kTicketFileNo), 3).ok());
    ASSERT_TRUE(other.LockRecordSet().ok());
    TicketFile ticket;
    ASSERT_TRUE(ReadTicket(*files_, kTicketFileNo, 3, ticket).ok());
    ticket.Ticket.TicketNumber = "77";
    EXPECT_TRUE(WriteTicket(*net_, *files_, kTicketFileNo, 3, ticket).ok());
    EXPECT_EQ(files_->ReadRecord(kTicketFileNo, 3)->substr(12, 6), "    77");
}

TEST_F(TicketFileTest, ReadBeyondTheEndGivesAnEmptyTicketAndTheError) {
    TicketFile ticket;
    // Fills the ticket first, so the failed read of record 9 in a file of three has something to
    // clear. Without this step, data left over from an earlier ticket would go unnoticed.
    ASSERT_TRUE(ReadTicket(*files_, kTicketFileNo, 1, ticket).ok());
    const platform::Status status = ReadTicket(*files_, kTicketFileNo, 9, ticket);
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.message().empty());
    EXPECT_EQ(ticket.Ticket.Code, "");
    EXPECT_EQ(TicketPieces(ticket.Ticket), 0);
    EXPECT_TRUE(ticket.Buffer.empty());
}

TEST_F(TicketFileTest, RecordsShorterThanTheFieldsAreRefusedNotCut) {
    files_->Close(kTicketFileNo);
    // The fields need 256 bytes and this file takes 200 per record. The write must report an error
    // and leave the file without records, and the lock on record 1 must be free afterwards.
    ASSERT_TRUE(files_->Open(kTicketFileNo, "F:SHORT.DAT", platform::FileMode::Random, 200).ok());
    TicketFile ticket;
    ticket.Ticket = ReadTicketFields(RealLookingRecord());
    const platform::Status status = WriteTicket(*net_, *files_, kTicketFileNo, 1, ticket);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(files_->RecordCount(kTicketFileNo), 0);
    EXPECT_TRUE(OtherCanLock(1));
}

// A ticket file and its index on drive F, built with the index kit as the
// ticket programs of the business keep them, open as file 2 through the
// index access module.
class TicketIndexTest : public ::testing::Test {
  protected:
    struct Entry {
        int kind;
        std::string storedCode, ticketNumber, completion, due;
    };

    // The steps depend on each other: the index is created and filled through the kit, closed, the
    // data file is written, and then both are opened through index_. The data must be there before
    // the open, which refuses a data file holding fewer records than the index names.
    TicketIndexTest() {
        fs_ = std::make_unique<platform::DosFileSystem>(
            std::map<char, std::string>{{'F', dir_.Path()}}, dir_.Path());
        files_ = std::make_unique<platform::FileSet>(*fs_);
        net_ = std::make_unique<Network>(std::nullopt, *fs_, *files_, locks_, fx_.s.video);
        kit_ = std::make_unique<indexkit::IndexKit>(*fs_, locks_);
        // The adapter passes on the very kit that Send uses, so commands sent directly and calls
        // made through index_ act on the same open index.
        port_ = std::make_unique<IndexKitAdapter<indexkit::IndexKit>>(*kit_);
        index_ = std::make_unique<IndexAccess>(vars_, *port_, fx_.s, *net_, *files_);

        const std::vector<Entry> entries = {
            {1, "5551234   ", "  1001", "010387", "01058700"},  // 1
            {1, "5551234   ", "  1002", "      ", "01098700"},  // 2
            {2, "5551234   ", "   900", "122986", "12308600"},  // 3
            {1, "55512345  ", "  2001", "      ", "01078700"},  // 4: a longer code
            {1, "SMITH J   ", "  3001", "010287", "01038700"},  // 5
            {1, "5551299   ", "  4000", "      ", "        "},  // 6
            {1, "555123    ", "  5001", "010387",
             "01048700"},  // 7: six digits, 5551234 begins with it
        };
        Send("C\\F:TICKET.IDX\\22\\3\\A\\2");
        std::vector<std::string> records;
        for (const Entry& e : entries) {
            std::string r = RealLookingRecord();
            Put(r, 1, Integer(e.kind));
            Put(r, 3, e.storedCode);
            Put(r, 13, e.ticketNumber);
            Put(r, 67, e.completion);
            Put(r, 73, e.due);
            // The keys are made from fields read back from the record, so the code has passed
            // through the code rule before key 2 fills it up to ten characters again.
            const TicketRecord t = ReadTicketFields(r);
            std::string insert =
                "I\\2\\" + TicketKey1(t, 87) + "\\" + TicketKey2(t) + "\\" + TicketKey3(t, "CLERK");
            // The kit hands out record numbers 1, 2, 3 and so on. They must match the order in the
            // vector, because the data file is later written in that order and the index finds a
            // ticket by its number.
            EXPECT_EQ(Send(insert), static_cast<int>(records.size()) + 1);
            records.push_back(r);
        }
        Send("K\\2");
        FilePaths paths;
        paths.RecordLength = static_cast<int>(kRecordLength);
        paths.DataPath = "F:TICKET.DAT";
        paths.IndexPath = "F:TICKET.IDX";
        {
            // The inner block closes the stream, which brings the buffered records into the file
            // before OpenIndexedFile counts them.
            std::ofstream data(dir_.Path() + "/TICKET.DAT", std::ios::binary);
            for (const std::string& r : records) data << r;
        }
        index_->OpenIndexedFile(2, paths, DataAccess::Read);
    }
    ~TicketIndexTest() override { files_->CloseAll(); }
    // Sends a command straight to the kit; the record number it returns.
    int Send(std::string command) {
        int result = 0, record = 0, offset = 0;
        kit_->Command(command, result, record, offset);
        EXPECT_EQ(result, 0) << command;
        return record;
    }
    // Collects ticket numbers as stored, leading blanks included. The callback returns true to go
    // on; with stopAfter 1 the first ticket gives 1 < 1, which is false, and the walk ends. The
    // default of 99 is far above the seven entries.
    std::vector<std::string> Walk(int kind, const std::string& code, int stopAfter = 99) {
        std::vector<std::string> numbers;
        WalkCustomerTickets(*index_, *files_, fx_.s, kind, code, [&](TicketFile& t) {
            numbers.push_back(t.Ticket.TicketNumber);
            return static_cast<int>(numbers.size()) < stopAfter;
        });
        return numbers;
    }

    // Declared before net_ and index_, which are built with its video and screen objects, so it is
    // also destroyed after them.
    screen::testing::ScreenFixture fx_;
    test::TempDir dir_;
    std::unique_ptr<platform::DosFileSystem> fs_;
    std::unique_ptr<platform::FileSet> files_;
    platform::RecordLocks locks_{100ms};
    std::unique_ptr<Network> net_;
    std::unique_ptr<indexkit::IndexKit> kit_;
    std::unique_ptr<IndexKitAdapter<indexkit::IndexKit>> port_;
    IndexVariables vars_;
    std::unique_ptr<IndexAccess> index_;
};

TEST_F(TicketIndexTest, HasTickets) {
    struct Case {
        int kind;
        std::string code;
        bool has;
    };
    const std::vector<Case> cases = {
        {1, "5551234", true},
        {2, "5551234", true},
        {2, "55512345", false},
        {1, "55512345", true},
        {1, "5551235", false},
        {1, "SMITH J   ", true},
        {2, "SMITH J   ", false},
        {1, "5551299", true},
        {1, "9999999", false},
        // The code is searched as key 2 stores it, left-justified in 10: the
        // beginning of other codes finds only its own tickets.
        {1, "555", false},
        {1, "555123", true},
        {2, "555123", false},
        {1, "smith j   ", true},  // key 2 holds the code in upper case
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasTickets(*index_, c.kind, c.code), c.has) << c.kind << " " << c.code;
        // The search leaves the key number in the shared index variables, also when nothing was
        // found, so later code can tell which key was last in use.
        EXPECT_EQ(vars_.IdxKeyNo, "2");
    }
}

// Ticket 900 has the same code as 1001 and 1002 but kind 2, so it must appear only in the walk for
// kind 2. Within one code the order follows the ticket number, the last part of key 2.
TEST_F(TicketIndexTest, WalkVisitsTheTicketsOfTheKeyPrefix) {
    // A six-digit code and the seven- and eight-digit codes beginning with it
    // each reach only their own tickets.
    EXPECT_EQ(Walk(1, "5551234"), (std::vector<std::string>{"  1001", "  1002"}));
    EXPECT_EQ(Walk(1, "55512345"), (std::vector<std::string>{"  2001"}));
    EXPECT_EQ(Walk(1, "555123"), (std::vector<std::string>{"  5001"}));
    EXPECT_EQ(Walk(2, "5551234"), (std::vector<std::string>{"   900"}));
    EXPECT_EQ(Walk(1, "SMITH J   "), (std::vector<std::string>{"  3001"}));
    EXPECT_EQ(Walk(1, "5551234", 1), (std::vector<std::string>{"  1001"}));
    EXPECT_TRUE(Walk(2, "5551299").empty());
}

// Only tickets of kind 1 count here: for code 5551234 with the limit 12/31/86 the answer is false,
// although ticket 900 of kind 2 was due on 12/30/86. One ticket must pass both selects by itself.
TEST_F(TicketIndexTest, ListableDropIns) {
    struct Case {
        std::string code, completedOnly, dueDateFilter, dueDate;
        bool listable;
    };
    const std::vector<Case> cases = {
        {"5551234", "N", "N", "", true},
        {"5551234", "Y", "N", "", true},         // 1001 is complete
        {"5551299", "Y", "N", "", false},        // 4000 is not
        {"5551299", "N", "Y", "123186", true},   // a blank due date passes
        {"5551234", "N", "Y", "123186", false},  // every drop-in due in 1987
        {"5551234", "Y", "Y", "010587", true},   // 1001: complete, due 01/05/87
        {"5551234", "Y", "Y", "010487", false},
        {"55512345", "N", "Y", "010787", true},
        {"555123", "Y", "Y", "010487", true},  // 5001, not the tickets of 5551234
        {"555123", "Y", "Y", "010387", false},
        {"9999999", "N", "N", "", false},  // no tickets at all
        {"SMITH J   ", "Y", "Y", "010387", true},
    };
    for (const auto& c : cases) {
        const DropInSelects selects{c.completedOnly, c.dueDateFilter, c.dueDate};
        WalkEnd end;
        EXPECT_EQ(HasListableDropIn(*index_, *files_, fx_.s, c.code, selects, end), c.listable)
            << c.code << " " << c.completedOnly << c.dueDateFilter << " " << c.dueDate;
        // Tells a real "none found" from a walk that broke off early; without it a false answer
        // could come from either.
        EXPECT_FALSE(end.CutShort());
    }
}

TEST_F(TicketIndexTest, UnreadableTicketIsReportedAndHandedOnEmpty) {
    // An index entry whose data record was never written, made after the
    // files were opened (at the open it would be a file error of its own).
    TicketRecord t;
    t.Kind = 1;
    t.Code = "5557777";
    t.TicketNumber = "5000";
    files_->Close(2);
    index_->IndexFileCommand("K", 2);
    FilePaths paths;
    paths.RecordLength = static_cast<int>(kRecordLength);
    paths.DataPath = "F:TICKET.DAT";
    paths.IndexPath = "F:TICKET.IDX";
    index_->OpenIndexedFile(2, paths, DataAccess::Read);
    EXPECT_EQ(Send("I\\2\\" + TicketKey1(t, 0) + "\\" + TicketKey2(t) + "\\" + TicketKey3(t, "")),
              8);

    // Queued before the walk, because the error message waits for a key inside it: first a
    // snapshot of the screen is taken, then Esc answers the message.
    fx_.keys.Snap().Esc();
    // The callback still runs once, with an empty ticket, so callers of the walk must be ready for
    // a ticket without a number or code.
    EXPECT_EQ(Walk(1, "5557777"), (std::vector<std::string>{""}));
    EXPECT_TRUE(fx_.keys.events.empty());  // the message waited for Esc
    ASSERT_EQ(fx_.display.snapshots.size(), 1u);
    std::string row25;
    for (int col = 0; col < 80; ++col) {
        // A screen row takes 160 bytes, two for each of 80 columns with the character first. Row
        // 25 therefore starts at 24 * 160 = 3840.
        row25 += static_cast<char>(fx_.display.snapshots[0].cells[24 * 160 + col * 2]);
    }
    EXPECT_NE(row25.find("TICKET.DAT"), std::string::npos) << row25;
    EXPECT_NE(row25.find("Press <Esc>"), std::string::npos) << row25;
}

TEST_F(TicketIndexTest, ADataFileShorterThanItsIndexIsAFileErrorAtTheOpen) {
    // The index has handed out records 1-7; the data file is cut to a whole
    // number of records below that, or to a record cut short.
    const std::string whole = dir_.Read("TICKET.DAT");
    struct Case {
        std::size_t bytes;
        // The last case has 6 * 300 + 10 = 1810 bytes: the ten extra bytes are not a whole record,
        // so the message must say 6.
        const char* held;
    } cases[] = {{0, "0"}, {3 * kRecordLength, "3"}, {6 * kRecordLength + 10, "6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        // Data file and index are both closed before the file is replaced, also after a refused
        // open in the round before, so that each open starts from the same state.
        files_->Close(2);
        index_->IndexFileCommand("K", 2);
        dir_.Write("TICKET.DAT", whole.substr(0, c.bytes));
        FilePaths paths;
        paths.RecordLength = static_cast<int>(kRecordLength);
        paths.DataPath = "F:TICKET.DAT";
        paths.IndexPath = "F:TICKET.IDX";
        fx_.keys.Esc();
        try {
            index_->OpenIndexedFile(2, paths, DataAccess::Read);
            // Does not end the test, so the remaining sizes are still tried if one open wrongly
            // succeeds.
            ADD_FAILURE() << "the open went on";
        } catch (const platform::ProgramEnd& end) {
            EXPECT_EQ(end.status, platform::kExitFileError);
            EXPECT_EQ(end.message, std::string("File Error: F:TICKET.DAT holds ") + c.held +
                                       " records, F:TICKET.IDX names 7");
        }
        EXPECT_TRUE(fx_.keys.events.empty()) << "the message waited for Esc";
    }
    // Whole again: the open goes on.
    files_->Close(2);
    index_->IndexFileCommand("K", 2);
    dir_.Write("TICKET.DAT", whole);
    FilePaths paths;
    paths.RecordLength = static_cast<int>(kRecordLength);
    paths.DataPath = "F:TICKET.DAT";
    paths.IndexPath = "F:TICKET.IDX";
    index_->OpenIndexedFile(2, paths, DataAccess::Read);
    EXPECT_TRUE(files_->IsOpen(2));
}

TEST_F(TicketIndexTest, ADataFileShortForAMomentIsWaitedForAndOneShortForGoodIsNot) {
    // Another station was handed record 7 by the index and writes it a
    // moment later: a reader opening in between goes on once it is there.
    // A file that stays short is refused after the wait, as before.
    const std::string whole = dir_.Read("TICKET.DAT");
    const std::string cut = whole.substr(0, 6 * kRecordLength);
    struct Case {
        const char* what;
        bool written;
    } cases[] = {{"record 7 written 300 ms after the open began", true},
                 {"record 7 never written", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files_->Close(2);
        index_->IndexFileCommand("K", 2);
        dir_.Write("TICKET.DAT", cut);
        std::thread writer([&] {
            if (!c.written) return;
            // Must stay clearly shorter than the time the open is willing to wait for missing
            // records, or the first case would be refused like the second.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Opened for appending, so the six records already there stay and the missing 300
            // bytes land as record 7.
            std::ofstream data(dir_.Path() + "/TICKET.DAT", std::ios::binary | std::ios::app);
            data << whole.substr(cut.size());
        });
        FilePaths paths;
        paths.RecordLength = static_cast<int>(kRecordLength);
        paths.DataPath = "F:TICKET.DAT";
        paths.IndexPath = "F:TICKET.IDX";
        fx_.keys.Esc();
        bool opened = false;
        try {
            index_->OpenIndexedFile(2, paths, DataAccess::Read);
            opened = true;
        } catch (const platform::ProgramEnd& end) {
            EXPECT_EQ(
                end.message,
                std::string("File Error: F:TICKET.DAT holds 6 records, F:TICKET.IDX names 7"));
        }
        // Joined before the results are checked and before the next round cuts the file again, so
        // a late write cannot spill into that round.
        writer.join();
        EXPECT_EQ(opened, c.written);
        // Esc is queued in both rounds, but only the refused open shows a message and uses it up.
        // After a successful open it must still be in the queue.
        EXPECT_EQ(fx_.keys.events.empty(), !c.written) << "an Esc was waited for";
        // Removes the unused Esc of the successful round; left there, it would remain in the queue
        // after the next round's message and spoil that check.
        fx_.keys.events.clear();
    }
}

}  // namespace
}  // namespace kw::data
