/*
 * Checks the A/R record formats and the lookups built on them, first as plain functions and then
 * on real files in a temporary directory. The format tests compare exact bytes as well as round
 * trips, so a change in item order, quoting or number form shows at once. In the file tests
 * ArRecords keeps one working copy of each record kind: a write takes its values from there and a
 * read replaces them. A file error shows a message that waits for a key, so a test expecting one
 * queues Esc before the call and afterwards checks that the key was used. TableCopy, which keeps a
 * whole table in memory, is held to the same answers as reads of the open file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DecimalReal.h"
#include "data/ArRecords.h"
#include "tests/data/ArFixture.h"

namespace kw::data {
namespace {

using base::DecimalReal;
using testing::ArFixture;

DecimalReal Num(const char* text) { return DecimalReal::FromText(text); }

// Values picked to strain the format: a comma inside a text, an empty text, leading blanks, the
// lowest and highest 16-bit integers, a whole number of 14 digits and a fraction with 14 decimal
// places.
ItemRecord SampleItem() {
    ItemRecord item;
    item.ItemText1 = "A1";
    item.ItemText2 = "x, with comma";
    item.ItemText3 = "";
    item.ItemType = "4";
    item.ItemDate = "121587";
    item.ItemText6 = "  lead";
    item.ItemDepartment = 3;
    item.ItemTicket = "  12345";
    item.ItemNumber9 = -32768;
    item.ItemPieces = 32767;
    item.ItemReal11 = Num("-0.5");
    item.ItemReal12 = Num("12345678901234");
    item.ItemAmount = Num("12.34");
    item.ItemReal14 = Num(".00000000000001");
    return item;
}

TEST(ArRecordFormats, ItemRecordIsWrittenInItsItemOrder) {
    auto bytes = EncodeItemRecord(SampleItem());
    ASSERT_TRUE(bytes);
    // Texts stand in quotes, even when empty, and numbers stand bare without a zero before the
    // point, so -0.5 is written as -.5. CR LF ends the items; the blanks that fill up a record are
    // not part of the encoded text.
    EXPECT_EQ(*bytes,
              "\"A1\",\"x, with comma\",\"\",\"4\",\"121587\",\"  lead\",3,\"  12345\",-32768,"
              "32767,-.5,12345678901234,12.34,.00000000000001\r\n");
    EXPECT_EQ(DecodeItemRecord(*bytes), SampleItem());
}

TEST(ArRecordFormats, EveryRecordRoundTrips) {
    TermsRecord terms{"T1", "30", Num("2"), Num("-1.25"), "10"};
    // The comma and the blanks at both ends of a text must come back unchanged.
    MessageRecord message{"carried", "Thank you, valued customer", "", "  spaced  "};
    RateRecord rate{"R1",       Num("1"), Num(".04"), "R4",        Num("5"),
                    Num(".01"), "R7",     Num("8"),   Num(".005"), "R10"};
    LimitRecord limit{"L1", Num("2500")};

    auto t = EncodeTermsRecord(terms);
    auto m = EncodeMessageRecord(message);
    auto r = EncodeRateRecord(rate);
    auto l = EncodeLimitRecord(limit);
    ASSERT_TRUE(t && m && r && l);
    EXPECT_EQ(*t, "\"T1\",\"30\",2,-1.25,\"10\",\"\",0\r\n");  // reserved items "" and 0
    EXPECT_EQ(*l, "\"L1\",2500,\"\",\"\"\r\n");
    EXPECT_EQ(DecodeTermsRecord(*t), terms);
    EXPECT_EQ(DecodeMessageRecord(*m), message);
    EXPECT_EQ(DecodeRateRecord(*r), rate);
    EXPECT_EQ(DecodeLimitRecord(*l), limit);
}

TEST(ArRecordFormats, ReservedItemsReadAreDiscardedAndMissingItemsEmpty) {
    // Reserved items of another writer do not survive a read and write.
    const TermsRecord terms = DecodeTermsRecord("\"\",\"15\",0,0,\"\",\"junk\",99\r\n");
    EXPECT_EQ(*EncodeTermsRecord(terms), "\"\",\"15\",0,0,\"\",\"\",0\r\n");
    // Only four of the fourteen items are present. The blanks after CR LF are filler and must not
    // be read as a fifth item, so the other ten fields keep their initial values.
    const ItemRecord shortItem =
        DecodeItemRecord("\"a\",\"b\",\"c\",\"1\"\r\n" + std::string(40, ' '));
    ItemRecord expected;
    expected.ItemText1 = "a";
    expected.ItemText2 = "b";
    expected.ItemText3 = "c";
    expected.ItemType = "1";
    EXPECT_EQ(shortItem, expected);
    // A record of nothing but blanks is no error: it decodes to the initial values.
    EXPECT_EQ(DecodeItemRecord(std::string(128, ' ')), ItemRecord{});
}

TEST(ArRecordFormats, InitialValues) {
    ItemRecord item = SampleItem();
    InitItemRecord(item);
    EXPECT_EQ(item, ItemRecord{});
    MessageRecord message{"a", "b", "c", "d"};
    InitMessageRecord(message);
    // A message record starts with one blank in each text, not with empty texts, unlike the item
    // record above.
    EXPECT_EQ(message, (MessageRecord{" ", " ", " ", " "}));
}

TEST(ArRecordFormats, ItemKey) {
    // The padded fields are what the three arguments hold after the call, since MakeItemKey
    // changes them in place.
    struct Case {
        std::string code, kind, number;
        std::string key, paddedCode, paddedKind, paddedNumber;
    };
    // A key has 20 characters: code 10, kind 1, number 9. Leading blanks are dropped first; then
    // the code is filled or cut on the right, while the number is set to the right and keeps its
    // last nine digits, so 1234567890 becomes 234567890.
    const std::vector<Case> cases = {
        {"ABC", "4", "123", "ABC       4      123", "ABC       ", "4", "      123"},
        {"  5551234", " 1", "  77", "5551234   1       77", "5551234   ", "1", "       77"},
        {"ABCDEFGHIJKL", "XY", "1234567890", "ABCDEFGHIJX234567890", "ABCDEFGHIJ", "X",
         "234567890"},
        {"", "", "", std::string(20, ' '), std::string(10, ' '), " ", std::string(9, ' ')},
    };
    for (Case c : cases) {
        std::string key;
        // Copies, because the call overwrites its arguments and the table's own text is still
        // needed for the failure message.
        std::string code = c.code, kind = c.kind, number = c.number;
        MakeItemKey(code, kind, number, key);
        EXPECT_EQ(key, c.key) << c.code;
        EXPECT_EQ(key.size(), 20u);
        EXPECT_EQ(code, c.paddedCode);
        EXPECT_EQ(kind, c.paddedKind);
        EXPECT_EQ(number, c.paddedNumber);
    }
    // The code part alone must equal the first ten characters of the full key, or a comparison of
    // the two would miss matching items.
    EXPECT_EQ(ItemKeyCodeOf("ABC"), "ABC       ");
    EXPECT_EQ(ItemKeyCodeOf("5551234XYZQ"), "5551234XYZ");
    EXPECT_EQ(ItemKeyCodeOf("  OBRIEN P"), "OBRIEN P  ");  // as MakeItemKey writes it
}

TEST(ArRecordFormats, TermsTextOfARecord) {
    struct Case {
        std::string netDays;
        const char* discount;
        std::string discountDays;
        std::string text;
    };
    // Net days decide first: zero or empty gives no text. A discount of 0 drops the part before
    // Net, even when discount days are given. A discount without days keeps its slash, as in 1.5/
    // Net 45 Days.
    const std::vector<Case> cases = {
        {"30", "2", "10", "2/10 Net 30 Days"},
        {" 30 ", "2", " 10 ", "2/10 Net 30 Days"},
        {"15", "0", "10", "Net 15 Days"},
        {"0", "2", "10", ""},  // no net days: no text, whatever the discount
        {"", "0", "", ""},
        {"45", "1.5", "", "1.5/ Net 45 Days"},
        {"60", ".5", "20", ".5/20 Net 60 Days"},
    };
    for (const auto& c : cases) {
        TermsRecord terms;
        terms.TermsNetDays = c.netDays;
        terms.TermsDiscount = Num(c.discount);
        terms.TermsDiscountDays = c.discountDays;
        EXPECT_EQ(TermsTextOf(terms), c.text) << c.netDays << " " << c.discount;
    }
}

TEST(ArRecordFormats, RateRecordNumber) {
    struct Case {
        std::string fallback, rate;
        long record;
    };
    // A rate code above 0 wins and loses its fraction, so 5.9 names record 5. A code that is
    // empty, zero or negative gives way to the fallback. The result 0 means that no record
    // applies.
    const std::vector<Case> cases = {
        {"3", "10", 0},  // code 10: no charge, whatever the fallback
        {"10", "0", 0},  // the fallback must lie between 1 and 9
        {"3", "0", 3},  {"3", "", 3},    {"9", " 0", 9},  {"0", "0", 0},
        {"", "", 0},    {"3", "5", 5},   {"3", "5.9", 5}, {"-2", "0", 0},
        {"3", "-1", 3}, {"3", "12", 12},  // a stored code above 10 is trusted to name a record
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateRecordNumber(c.fallback, c.rate), c.record) << c.fallback << "/" << c.rate;
}

TEST(ArRecordFormats, RateChargeRoundsToCents) {
    struct Case {
        const char *r1, *r2, *r3, *amount, *charge;
    };
    // The three rates are added before the amount is multiplied, and only the product is rounded.
    // Rounding the parts singly could give a different cent.
    const std::vector<Case> cases = {
        {".04", ".01", ".005", "12.34", ".68"},  // 0.055 x 12.34 = 0.6787
        {".1", "0", "0", "0.05", ".01"},         // 0.005 rounds half away from zero
        {".1", "0", "0", "-0.05", "-.01"},      {"0", "0", "0", "999", "0"},
        {".015", "0", "0", "1000000", "15000"},  // wider than the 7 columns: kept whole
        {".3333", "0", "0", "1", ".33"},
    };
    for (const auto& c : cases) {
        RateRecord rate;
        rate.Rate1 = Num(c.r1);
        rate.Rate2 = Num(c.r2);
        rate.Rate3 = Num(c.r3);
        EXPECT_EQ(RateChargeOf(rate, Num(c.amount)), Num(c.charge)) << c.amount;
    }
}

TEST(ArRecordFormats, LimitRecordNumber) {
    struct Case {
        std::string code;
        long record;
    };
    // Blanks inside the code are skipped, so " 1 2" reads as 12, and a fraction is cut, not
    // rounded: 7.9 gives 7. Empty and zero both give 0, which names no record.
    const std::vector<Case> cases = {{"", 0},  {"0", 0},     {" 0 ", 0},
                                     {"3", 3}, {" 1 2", 12}, {"7.9", 7}};
    for (const auto& c : cases) EXPECT_EQ(LimitRecordNumber(c.code), c.record) << c.code;
}

// The operations on the files of an installation.
class ArRecordsFiles : public ::testing::Test {
  protected:
    ArFixture f;
    // Must stay declared after the fixture: members are initialized in order, and this reference
    // is bound to an object the fixture creates.
    ArRecords& ar = *f.ar;
};

TEST_F(ArRecordsFiles, EachRecordIsWrittenWholeAndReadBack) {
    ASSERT_TRUE(f.files->Open(2, "F:KWA1.DAT", platform::FileMode::Random, 128));
    ar.Item = SampleItem();
    ASSERT_TRUE(ar.WriteItemRecord(2, 3));
    // Clears the working copy, so that the comparison below can succeed only if the read filled it
    // again.
    ar.InitItemRecord();
    ASSERT_TRUE(ar.ReadItemRecord(2, 3));
    EXPECT_EQ(ar.Item, SampleItem());
    // Records count from 1 and are 128 bytes long, so record 3 starts at offset 2 x 128 = 256.
    const std::string stored = f.dir.Read("KWA1.DAT").substr(256);
    EXPECT_EQ(stored.size(), 128u);
    // The stored record is the encoded text filled with blanks to the full record length.
    EXPECT_EQ(stored, *EncodeItemRecord(SampleItem()) +
                          std::string(128 - EncodeItemRecord(SampleItem())->size(), ' '));

    // Records of different kinds can share one file here, since the caller names both the file
    // number and the record number.
    ar.Terms = {"", "30", Num("2"), Num("0"), "10"};
    ar.Message = {"", "Line one", "Line two", ""};
    ar.Rate.Rate1 = Num(".25");
    ar.Limit = {"", Num("750.5")};
    ASSERT_TRUE(ar.WriteTermsRecord(2, 1));
    ASSERT_TRUE(ar.WriteMessageRecord(2, 2));
    ASSERT_TRUE(ar.WriteRateRecord(2, 4));
    ASSERT_TRUE(ar.WriteLimitRecord(2, 5));
    // Keeps the values as written, because the reads below overwrite the working copies.
    const ArRecords written = ar;
    ar.Terms = {};
    ar.Message = {};
    ar.Rate = {};
    ar.Limit = {};
    EXPECT_TRUE(ar.ReadTermsRecord(2, 1));
    EXPECT_TRUE(ar.ReadMessageRecord(2, 2));
    EXPECT_TRUE(ar.ReadRateRecord(2, 4));
    EXPECT_TRUE(ar.ReadLimitRecord(2, 5));
    EXPECT_EQ(ar.Terms, written.Terms);
    EXPECT_EQ(ar.Message, written.Message);
    EXPECT_EQ(ar.Rate, written.Rate);
    EXPECT_EQ(ar.Limit, written.Limit);
}

TEST_F(ArRecordsFiles, ItemsThatDoNotFitAreRefusedNeverCut) {
    // Opened with a length of 40, not the 256 of the file table: the limit for a write is the
    // length the file was opened with.
    ASSERT_TRUE(f.files->Open(2, "F:KWA7.DAT", platform::FileMode::Random, 40));
    ar.Message = {"", "short", "", ""};
    ASSERT_TRUE(ar.WriteMessageRecord(2, 1));
    const std::string before = f.dir.Read("KWA7.DAT");

    ar.Message = {"", std::string(30, 'x'), "y", ""};  // 43 bytes with quotes and CR LF
    EXPECT_FALSE(ar.WriteMessageRecord(2, 1));
    // Short enough to fit, so the refusal comes from the quotes inside the text: a quote marks the
    // end of a text item.
    ar.Message = {"", "say \"hi\"", "", ""};
    EXPECT_FALSE(ar.WriteMessageRecord(2, 1));
    EXPECT_EQ(f.dir.Read("KWA7.DAT"), before);  // nothing stored, nothing cut

    // A message record needs 13 bytes besides its texts: eight quotes, three commas and CR LF. So
    // 27 + 13 = 40 just fits.
    ar.Message = {"", std::string(27, 'x'), "", ""};  // exactly 40 bytes
    EXPECT_TRUE(ar.WriteMessageRecord(2, 1));
    EXPECT_TRUE(ar.ReadMessageRecord(2, 1));
    EXPECT_EQ(ar.Message.MessageLine1, std::string(27, 'x'));
}

TEST_F(ArRecordsFiles, RecordBeyondTheEndIsReportedAndReadsEmpty) {
    f.WriteFile(kTermsFileEntry, {*EncodeTermsRecord({"", "30", Num("2"), Num("0"), "10"})});
    ASSERT_TRUE(f.files->Open(3, "F:KWA2.DAT", platform::FileMode::RandomRead, 128));
    // Queued before the read, because the error message waits for a key inside the call.
    f.fx.keys.Esc();
    // Filled beforehand to show that a failed read empties the working copy and does not leave old
    // terms in it.
    ar.Terms = {"x", "15", Num("1"), Num("1"), "5"};
    EXPECT_FALSE(ar.ReadTermsRecord(3, 2));
    EXPECT_EQ(ar.Terms, TermsRecord{});
    EXPECT_NE(f.MessageLineShown().find("File Error: F:KWA2.DAT"), std::string::npos)
        << f.MessageLineShown();
    EXPECT_TRUE(f.fx.keys.events.empty());  // the Esc was taken
}

TEST_F(ArRecordsFiles, TermsText) {
    f.WriteFile(kTermsFileEntry, {*EncodeTermsRecord({"", "30", Num("2"), Num("0"), "10"}),
                                  *EncodeTermsRecord({"", "0", Num("2"), Num("0"), "10"}),
                                  *EncodeTermsRecord({"", "15", Num("0"), Num("0"), ""})});
    // This form of TermsText reads from a file that is already open, so the caller opens it under
    // the number it passes.
    ASSERT_TRUE(f.files->Open(3, "F:KWA2.DAT", platform::FileMode::RandomRead, 128));
    struct Case {
        std::string code, text;
    };
    // Code 2 and code 0 differ: record 2 exists but has no net days, which gives an empty text,
    // while code 0 names no record and gives the fixed text with a blank at each end.
    const std::vector<Case> cases = {
        {"1", "2/10 Net 30 Days"},    {" 1", "2/10 Net 30 Days"},  {"2", ""},
        {"3", "Net 15 Days"},         {"0", " Due Upon Receipt "}, {"", " Due Upon Receipt "},
        {" 0", " Due Upon Receipt "},
    };
    for (const auto& c : cases) EXPECT_EQ(ar.TermsText(3, c.code), c.text) << c.code;
}

TEST_F(ArRecordsFiles, DueUponReceiptOpensNothing) {
    // No terms file at all, and file 3 not open: a code of 0 reads nothing.
    for (const std::string code : {"0", "", " 0"}) {
        EXPECT_EQ(ar.TermsText(3, code), " Due Upon Receipt ");
    }
    EXPECT_TRUE(f.fx.keys.events.empty());
    EXPECT_EQ(f.fx.keys.reads, 0);  // no file error waited for a key
}

TEST_F(ArRecordsFiles, RateChargeReadsTheRateTableAndClosesIt) {
    std::vector<std::string> rates;
    for (int n = 1; n <= 9; ++n) {
        RateRecord r;
        r.Rate1 = Num(".04");
        r.Rate2 = Num(".01");
        // Makes the rates of record n add up to .05 + n x .001, so the charge tells which record
        // was read: on 100, record 1 gives 5.1 and record 9 gives 5.9.
        r.Rate3 = DecimalReal::FromInt(n) * Num(".001");
        rates.push_back(*EncodeRateRecord(r));
    }
    f.WriteFile(kRateFileEntry, rates);
    struct Case {
        std::string fallback, rate;
        const char *amount, *charge;
    };
    const std::vector<Case> cases = {
        {"0", "5", "12.34", ".68"},  // 0.055 x 12.34 = 0.6787
        {"5", "0", "12.34", ".68"},  // the fallback names the record
        {"5", "10", "12.34", "0"},   // code 10: no charge
        {"10", "0", "12.34", "0"},  {"0", "1", "100", "5.1"}, {"9", "", "100", "5.9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ar.ComputeRateCharge(4, c.fallback, c.rate, Num(c.amount)), Num(c.charge))
            << c.fallback << "/" << c.rate;
        // The file number must be free again after each call, also when the codes lead to no
        // charge.
        EXPECT_FALSE(f.files->IsOpen(4));
    }
    EXPECT_EQ(ar.Rate.Rate3, Num(".009"));  // the record last read stays in the working copy
}

TEST_F(ArRecordsFiles, LimitAmount) {
    f.WriteFile(kLimitFileEntry,
                {*EncodeLimitRecord({"", Num("500")}), *EncodeLimitRecord({"", Num("1250.75")})});
    struct Case {
        std::string code;
        const char* amount;
    };
    // A code that names no record gives 999999, not zero.
    const std::vector<Case> cases = {
        {"1", "500"}, {" 2", "1250.75"}, {"", "999999"}, {"0", "999999"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ar.LookupLimitAmount(4, c.code), Num(c.amount)) << c.code;
        EXPECT_FALSE(f.files->IsOpen(4));
    }
}

TEST_F(ArRecordsFiles, MissingTableIsReportedAndGivesNoCharge) {
    // One Esc for each of the two lookups below; both files are missing.
    f.fx.keys.Esc().Esc();
    EXPECT_EQ(ar.ComputeRateCharge(4, "0", "3", Num("100")), DecimalReal());
    // A limit that cannot be read gives zero, unlike an empty or zero code, which gives 999999.
    EXPECT_EQ(ar.LookupLimitAmount(4, "2"), DecimalReal());
    EXPECT_TRUE(f.fx.keys.events.empty());
    EXPECT_NE(f.MessageLineShown().find("File Error: F:KWA5.DAT"), std::string::npos);
    EXPECT_FALSE(f.files->IsOpen(4));
}

// A table read whole gives what reads of the open file give, and keeps it:
// the file is closed after one read and changes to it are not seen until
// the table is read again (the next run).
TEST_F(ArRecordsFiles, ATableReadWholeAnswersAsItsFileAndIsReadOnce) {
    const std::vector<std::string> terms = {
        *EncodeTermsRecord({"", "30", Num("2"), Num("0"), "10"}),
        *EncodeTermsRecord({"", "0", Num("2"), Num("0"), "10"}),
        *EncodeTermsRecord({"", "15", Num("0"), Num("0"), ""})};
    f.WriteFile(kTermsFileEntry, terms);
    TableCopy table(kTermsFileEntry);
    ASSERT_TRUE(table.Load(f.table, *f.files, *f.net, 3));
    // Load gives the file number back, so the test can open the same file under 3 for the
    // comparison.
    EXPECT_FALSE(f.files->IsOpen(3));
    EXPECT_EQ(table.Name(), "F:KWA2.DAT");
    ASSERT_TRUE(f.files->Open(3, "F:KWA2.DAT", platform::FileMode::RandomRead, 128));
    for (const std::string code : {"1", " 1", "2", "3", "0", "", " 0"}) {
        const std::string fromFile = ar.TermsText(3, code);
        // Saved before the second call, which uses the same working copy. The copy in memory must
        // leave the same record behind, not just return the same text.
        const TermsRecord readFromFile = ar.Terms;
        EXPECT_EQ(ar.TermsText(table, code), fromFile) << code;
        EXPECT_EQ(ar.Terms, readFromFile) << code;
    }
    f.files->Close(3);

    f.WriteFile(kTermsFileEntry, {*EncodeTermsRecord({"", "60", Num("0"), Num("0"), ""})});
    EXPECT_TRUE(table.Load(f.table, *f.files, *f.net, 3));  // kept: not read again
    // Still the text of the old record 1, although the file now says 60 days.
    EXPECT_EQ(ar.TermsText(table, "1"), "2/10 Net 30 Days");
    TableCopy nextRun(kTermsFileEntry);
    ASSERT_TRUE(nextRun.Load(f.table, *f.files, *f.net, 3));
    EXPECT_EQ(ar.TermsText(nextRun, "1"), "Net 60 Days");
    EXPECT_TRUE(f.fx.keys.events.empty());
}

TEST_F(ArRecordsFiles, ATableReadWholeReportsWhatItsFileWould) {
    // A record beyond the end: the file error of its file, an empty record.
    f.WriteFile(kMessageFileEntry, {*EncodeMessageRecord({"", "one", "", ""})});
    TableCopy messages(kMessageFileEntry);
    ASSERT_TRUE(messages.Load(f.table, *f.files, *f.net, 5));
    f.fx.keys.Esc();
    ar.Message = {"x", "y", "z", "w"};
    EXPECT_FALSE(ar.ReadMessageRecord(messages, 2));
    EXPECT_EQ(ar.Message, DecodeMessageRecord(""));
    EXPECT_NE(f.MessageLineShown().find("File Error: F:KWA7.DAT"), std::string::npos)
        << f.MessageLineShown();
    EXPECT_TRUE(f.fx.keys.events.empty());  // the Esc was taken
    EXPECT_TRUE(ar.ReadMessageRecord(messages, 1));
    EXPECT_EQ(ar.Message.MessageLine1, "one");

    // A last record cut short reads as the file's read does, NUL-filled.
    std::string cut = f.dir.Read("KWA7.DAT") + "\"\",\"half";
    // The file now holds one whole record of 256 bytes and 8 bytes of a second, so record 2 is
    // expected as those 8 bytes and 248 NULs.
    f.dir.Write("KWA7.DAT", cut);
    TableCopy cutShort(kMessageFileEntry);
    ASSERT_TRUE(cutShort.Load(f.table, *f.files, *f.net, 5));
    ASSERT_TRUE(cutShort.Record(2));
    EXPECT_EQ(*cutShort.Record(2), cut.substr(256) + std::string(256 - (cut.size() - 256), '\0'));
    EXPECT_FALSE(cutShort.Record(3));
    // Records count from 1, so 0 is refused just like a number past the end.
    EXPECT_FALSE(cutShort.Record(0));

    // A missing file: false, nothing kept, and tried again at the next call.
    TableCopy terms(kTermsFileEntry);
    EXPECT_FALSE(terms.Load(f.table, *f.files, *f.net, 3));
    // The name is set even though the load failed, so a message can still name the file.
    EXPECT_EQ(terms.Name(), "F:KWA2.DAT");
    EXPECT_FALSE(f.files->IsOpen(3));
    f.WriteFile(kTermsFileEntry, {*EncodeTermsRecord({"", "30", Num("0"), Num("0"), ""})});
    // The same object succeeds once the file exists: only a successful load is kept.
    ASSERT_TRUE(terms.Load(f.table, *f.files, *f.net, 3));
    EXPECT_EQ(ar.TermsText(terms, "1"), "Net 30 Days");
}

}  // namespace
}  // namespace kw::data
