/*
 * Pins down a decimal number type through its texts, its two stored byte forms, its arithmetic and
 * its comparisons. Values enter as text, and results are compared as text, bytes or values, so a
 * lost or wrongly rounded digit shows up directly. The working form takes eight bytes and holds 14
 * significant digits; the record form takes four and holds six. Where digits must go, the last one
 * kept is rounded half away from zero. Zero has one form, without a sign, and several tests guard
 * that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "base/DecimalReal.h"

namespace kw::base {

// Shows values as their text in failure messages.
void PrintTo(const DecimalReal& v, std::ostream* os) { *os << v.ToText(); }

namespace {

// Text that holds no number gives 0 instead of failing, so a mistyped case value shows up as a
// wrong result and not as an error.
DecimalReal D(std::string_view text) { return DecimalReal::FromText(text); }

// One template serves both the eight-byte and the four-byte form. The braces still choose the
// iterator-range constructor, because the iterators do not convert to uint8_t.
std::vector<uint8_t> Bytes(const auto& array) { return {array.begin(), array.end()}; }

// A value with the bytes expected of it in the working form and in the record form.
struct FormCase {
    const char* text;
    std::vector<uint8_t> working;
    std::vector<uint8_t> record;
};

TEST(DecimalRealTest, StoredFormsOfKnownValues) {
    const FormCase cases[] = {
        {"86", {0x42, 0x86, 0, 0, 0, 0, 0, 0}, {0x42, 0x86, 0, 0}},
        {"-12", {0xC2, 0x12, 0, 0, 0, 0, 0, 0}, {0xC2, 0x12, 0, 0}},
        {".02", {0x3F, 0x20, 0, 0, 0, 0, 0, 0}, {0x3F, 0x20, 0, 0}},
        {"1234.56", {0x44, 0x12, 0x34, 0x56, 0, 0, 0, 0}, {0x44, 0x12, 0x34, 0x56}},
        {"0", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}},
        {"12345678901234",
         {0x4E, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34},
         {0x4E, 0x12, 0x34, 0x57}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DecimalReal v = D(c.text);
        EXPECT_EQ(Bytes(v.ToWorking()), c.working);
        EXPECT_EQ(Bytes(v.ToRecord()), c.record);
        EXPECT_EQ(DecimalReal::FromWorking(c.working.data()), v);
        // Built from iterators so that the zero bytes stay in; the view overload must then read
        // the same value as the pointer overload.
        std::string view(c.working.begin(), c.working.end());
        EXPECT_EQ(DecimalReal::FromWorking(view), v);
    }
}

TEST(DecimalRealTest, RecordFormReadsBack) {
    const uint8_t ytd[4] = {0x44, 0x12, 0x34, 0x56};
    EXPECT_EQ(DecimalReal::FromRecord(ytd), D("1234.56"));
    // The explicit length keeps the trailing zero bytes, since a view made from the literal alone
    // would end at the first one.
    EXPECT_EQ(DecimalReal::FromRecord(std::string_view("\xC2\x12\x00\x00", 4)), D("-12"));
    EXPECT_TRUE(DecimalReal::FromRecord(std::string_view("\0\0\0\0", 4)).IsZero());
    // A short view reads the missing bytes as zero; a digit above 9 reads as zero.
    EXPECT_EQ(DecimalReal::FromRecord(std::string_view("\x42\x86", 2)), D("86"));
    // The low half of 8A is no decimal digit. It makes the whole value 0; were just that digit
    // taken as zero, the result would be 80.
    const uint8_t damaged[4] = {0x42, 0x8A, 0, 0};
    EXPECT_TRUE(DecimalReal::FromRecord(damaged).IsZero());
    // A negative zero or a non-normalized field still gives its value.
    const uint8_t negZero[4] = {0x80, 0, 0, 0};
    EXPECT_TRUE(DecimalReal::FromRecord(negZero).IsZero());
    EXPECT_FALSE(DecimalReal::FromRecord(negZero).IsNegative());
    // Here the first digit is a zero: .086 times 10^3 is still 86, so a reader must not rely on a
    // non-zero leading digit.
    const uint8_t unnormalized[4] = {0x43, 0x08, 0x60, 0};
    EXPECT_EQ(DecimalReal::FromRecord(unnormalized), D("86"));
}

// The power of ten comes first and the digits follow from the highest down, so comparing bytes
// from the left compares values. This fails for negative numbers, whose sign bit would put them
// after the positive ones. The values also have to differ within six digits, as 1234.56 and
// 1234.57 do, or their records would be equal.
TEST(DecimalRealTest, RecordBytesOfNonNegativeValuesSortByValue) {
    const char* ascending[] = {"0",      ".000001", ".02",     ".5",      "1",
                               "5",      "9.99",    "10",      "86",      "99.5",
                               "100",    "1234.56", "1234.57", "99999",   "100000",
                               "123456", "999999",  "1000000", "12345678"};
    for (std::size_t i = 0; i < std::size(ascending); ++i) {
        for (std::size_t j = i + 1; j < std::size(ascending); ++j) {
            EXPECT_LT(D(ascending[i]).ToRecord(), D(ascending[j]).ToRecord())
                << ascending[i] << " " << ascending[j];
        }
    }
}

// The six digits count from the first non-zero one, wherever the point is, so .1234565 keeps six
// decimals and 1234.565 keeps two. Rounding must happen in one step from the full value:
// 1234.564999 gives 1234.56, but going through 1234.565 first would give 1234.57.
TEST(DecimalRealTest, RecordFormRoundsHalfAwayFromZeroToSixDigits) {
    const struct {
        const char* value;
        const char* stored;
    } cases[] = {
        {"1234.565", "1234.57"},    {"1234.564999", "1234.56"}, {"-1234.565", "-1234.57"},
        {"-1234.5649", "-1234.56"}, {"999999.5", "1000000"},    {"-999999.5", "-1000000"},
        {".1234565", ".123457"},    {"123456.4", "123456"},     {"12.5", "12.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto record = D(c.value).ToRecord();
        EXPECT_EQ(DecimalReal::FromRecord(record.data()), D(c.stored));
    }
    // Rounding 999999.5 up carries through all six digits. They become 100000 and the power of ten
    // rises from 6 to 7, hence the first byte 47.
    auto carried = D("999999.5").ToRecord();
    EXPECT_EQ(Bytes(carried), (std::vector<uint8_t>{0x47, 0x10, 0, 0}));
}

// ToText keeps a blank where a minus would stand, and ToPlainText leaves it out. Large values are
// written in full without an exponent: 123456789012345678 is rounded to the 14 digits
// 12345678901235, and four zeros fill the places that were lost.
TEST(DecimalRealTest, NumberToText) {
    const struct {
        const char* value;
        const char* text;
        const char* plain;
    } cases[] = {
        {"86", " 86", "86"},
        {"-12", "-12", "-12"},
        {"0.02", " .02", ".02"},
        {"1234.56", " 1234.56", "1234.56"},
        {"0", " 0", "0"},
        {"-0", " 0", "0"},
        {"0.5", " .5", ".5"},
        {"-0.5", "-.5", "-.5"},
        {"100", " 100", "100"},
        {"10000000000000", " 10000000000000", "10000000000000"},
        {"99999999999999", " 99999999999999", "99999999999999"},
        {"12345678901234.5", " 12345678901235", "12345678901235"},
        {"-12345678901234.4", "-12345678901234", "-12345678901234"},
        {"123456789012345678", " 123456789012350000", "123456789012350000"},
        {"1.50", " 1.5", "1.5"},
        {".000001", " .000001", ".000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(D(c.value).ToText(), c.text);
        EXPECT_EQ(D(c.value).ToPlainText(), c.plain);
    }
}

// Leading blanks are skipped, one sign is taken, and then digits with at most one point are read
// up to the first character that does not fit; the rest is ignored. So "12 34" is 12 and "1,000"
// is 1. A blank after the sign, a second sign or a leading tab ends the reading before any digit,
// which gives 0.
TEST(DecimalRealTest, NumericValueOfText) {
    const struct {
        const char* text;
        const char* expected;  // as plain text
    } cases[] = {
        {"  12.5x", "12.5"},
        {"-.5", "-.5"},
        {"+3", "3"},
        {"abc", "0"},
        {"1.2.3", "1.2"},
        {"", "0"},
        {"   ", "0"},
        {"-", "0"},
        {".", "0"},
        {"007", "7"},
        {"0001234 ", "1234"},
        {"12 34", "12"},
        {"- 5", "0"},
        {"5-", "5"},
        {"000.0050", ".005"},
        {"1,000", "1"},
        {"1E5", "1"},
        {"--5", "0"},
        {"\t5", "0"},
        {"1234567890123456789", "1234567890123500000"},
        {".123456789012345", ".12345678901235"},
        {"-.123456789012344", "-.12345678901234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecimalReal::FromText(c.text).ToPlainText(), c.expected);
    }
}

// Each value has at most 14 significant digits, so neither form may lose anything. The blank that
// ToText puts before a positive number must not disturb FromText.
TEST(DecimalRealTest, TextRoundTrips) {
    const char* values[] = {"86",
                            "-12",
                            ".02",
                            "1234.56",
                            "99999999999999",
                            ".00000000000001",
                            "-98765.4321",
                            "1",
                            "123456789012340000000"};
    for (const char* t : values) {
        DecimalReal v = D(t);
        EXPECT_EQ(DecimalReal::FromText(v.ToText()), v) << t;
        EXPECT_EQ(DecimalReal::FromWorking(v.ToWorking().data()), v) << t;
    }
}

TEST(DecimalRealTest, FromIntKeepsFourteenDigits) {
    EXPECT_EQ(DecimalReal::FromInt(0).ToText(), " 0");
    EXPECT_EQ(DecimalReal::FromInt(-32768).ToText(), "-32768");
    EXPECT_EQ(DecimalReal::FromInt(123456789012345).ToText(), " 123456789012350");
    // The magnitude of LLONG_MIN does not fit in a long long, so plain negation would overflow.
    // Its 19 digits are rounded to 9223372036854800000.
    EXPECT_EQ(DecimalReal::FromInt(LLONG_MIN).ToText(), "-9223372036854800000");
}

// Sums are formed exactly and rounded once. 99999999999999 plus .5 needs 15 digits and rounds up
// to 100000000000000, while plus .4 on 10000000000000 changes nothing. Operands thirty places
// apart are tried in both orders, since the smaller one vanishes and the larger must come back
// unchanged.
TEST(DecimalRealTest, ArithmeticIsExactDecimal) {
    const struct {
        const char *a, *op, *b, *result;
    } cases[] = {
        {".1", "+", ".2", ".3"},
        {"1234.56", "+", "-1234.56", "0"},
        {"1", "-", ".00000000000001", ".99999999999999"},
        {"10000000000000", "+", ".5", "10000000000001"},  // 14 digits, half away from zero
        {"-10000000000000", "-", ".5", "-10000000000001"},
        {"10000000000000", "+", ".4", "10000000000000"},
        {"99999999999999", "+", "1", "100000000000000"},
        {"99999999999999", "+", ".5", "100000000000000"},  // an exact sum, then rounded
        {"-12.34", "+", "5.6", "-6.74"},
        {"-.0001", "+", "99999999999999", "99999999999999"},
        {"1", "+", ".000000000000000000000000000001", "1"},
        {".000000000000000000000000000001", "+", "1", "1"},
        {".000000000000001", "+", "1000000000000000000", "1000000000000000000"},
        {"12.34", "*", ".055", ".6787"},
        {"-3", "*", "4", "-12"},
        {"-3", "*", "-4", "12"},
        {"99999999999999", "*", "99999999999999", "9999999999999800000000000000"},
        {"1", "/", "3", ".33333333333333"},
        {"2", "/", "3", ".66666666666667"},
        {"-2", "/", "3", "-.66666666666667"},
        {"10", "/", "4", "2.5"},
        {"1234.56", "/", "1", "1234.56"},
        {"0", "/", "7", "0"},
        {"18", "/", "12", "1.5"},
    };
    for (const auto& c : cases) {
        std::string op = c.op;
        DecimalReal a = D(c.a), b = D(c.b), r;
        if (op == "+") r = a + b;
        if (op == "-") r = a - b;
        if (op == "*") r = a * b;
        if (op == "/") r = a / b;
        EXPECT_EQ(r.ToPlainText(), c.result) << c.a << " " << op << " " << c.b;
    }
}

// Divide reports the failure in its result, while the operator has nowhere to report it and gives
// plain 0. A caller that must tell a true 0 from a division by zero needs Divide.
TEST(DecimalRealTest, DivisionByZeroGivesZeroAndAnError) {
    auto r = DecimalReal::Divide(D("5"), DecimalReal());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), "Division by zero");
    EXPECT_TRUE((D("5") / DecimalReal()).IsZero());
    auto ok = DecimalReal::Divide(D("5"), D("2"));
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(*ok, D("2.5"));
}

// Ten additions of .1 give exactly 1, which a binary double would miss. Negating zero must not
// produce a negative zero.
TEST(DecimalRealTest, CompoundAssignmentAndNegation) {
    DecimalReal total;
    for (int i = 0; i < 10; ++i) total += D(".1");
    EXPECT_EQ(total, D("1"));
    total -= D("3");
    EXPECT_EQ(total, D("-2"));
    total *= D("-1.5");
    EXPECT_EQ(total, D("3"));
    total /= D("4");
    EXPECT_EQ(total, D(".75"));
    EXPECT_EQ(-total, D("-.75"));
    EXPECT_FALSE((-DecimalReal()).IsNegative());
}

// Each pair is compared in both orders and with itself, so the position in the list predicts both
// less-than and equality. The checks after the loops show that equality does not depend on how a
// value was written or built.
TEST(DecimalRealTest, ComparisonsFollowValue) {
    const char* ascending[] = {"-1000", "-12", "-.5", "-.02", "0",    ".0001",         ".5",
                               "1",     "1.5", "12",  "86",   "1000", "99999999999999"};
    for (std::size_t i = 0; i < std::size(ascending); ++i) {
        for (std::size_t j = 0; j < std::size(ascending); ++j) {
            DecimalReal a = D(ascending[i]), b = D(ascending[j]);
            EXPECT_EQ(a < b, i < j) << ascending[i] << " " << ascending[j];
            EXPECT_EQ(a == b, i == j) << ascending[i] << " " << ascending[j];
        }
    }
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_EQ(D("100"), DecimalReal::FromInt(100));
}

// A negative count of decimals rounds to the left of the point: 1250 with -2 gives 1300. The value
// 1.005 is held exactly here and becomes 1.01, whereas a double holds slightly less than 1.005.
TEST(DecimalRealTest, RoundHalfAwayFromZero) {
    const struct {
        const char* value;
        int decimals;
        const char* result;
    } cases[] = {
        {"1.005", 2, "1.01"},
        {"-1.005", 2, "-1.01"},
        {"1.004999", 2, "1"},
        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},
        {".4", 0, "0"},
        {"-.4", 0, "0"},
        {"12.34", 5, "12.34"},
        {"1250", -2, "1300"},
        {".6787", 2, ".68"},
        {"99.995", 2, "100"},
        {".00000000000001", 2, "0"},
        {"99999999999999", 0, "99999999999999"},
        {"-.5", 0, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        DecimalReal r = D(c.value).Round(c.decimals);
        EXPECT_EQ(r.ToPlainText(), c.result);
        // Rounding -.4 to 0 must drop the minus as well.
        EXPECT_FALSE(r.IsZero() && r.IsNegative());
    }
}

// ToInteger cuts the decimals toward zero, so -12.9 gives -12. Values beyond the range of long
// long, such as 10^30, stop at its limits instead of wrapping.
TEST(DecimalRealTest, IntegerPartAndDouble) {
    EXPECT_EQ(D("12.9").ToInteger(), 12);
    EXPECT_EQ(D("-12.9").ToInteger(), -12);
    EXPECT_EQ(D(".9").ToInteger(), 0);
    EXPECT_EQ(D("1" + std::string(30, '0')).ToInteger(), LLONG_MAX);
    EXPECT_EQ(D("-1" + std::string(30, '0')).ToInteger(), LLONG_MIN);
    EXPECT_EQ(D("123456789012340000").ToInteger(), 123456789012340000LL);
    EXPECT_DOUBLE_EQ(D("1234.56").ToDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(D("-.02").ToDouble(), -0.02);
    EXPECT_TRUE(D("-1").IsNegative());
    EXPECT_TRUE(D("0").IsZero());
}

TEST(DecimalRealTest, RangeSaturatesAtTheTopAndVanishesAtTheBottom) {
    DecimalReal big = D("1" + std::string(62, '0'));  // 10^62, in range
    // 10^62 is .1 times 10^63, and 0x40 + 63 is 7F, the largest first byte that leaves the sign
    // bit clear.
    EXPECT_EQ(big.ToWorking()[0], 0x40 + 63);
    // The product has no power of ten left to grow into, so it stays at 7F with all digits 9,
    // which is still greater than big.
    DecimalReal over = big * D("1000");
    EXPECT_EQ(over.ToWorking()[0], 0x7F);
    EXPECT_EQ(Bytes(over.ToWorking()),
              (std::vector<uint8_t>{0x7F, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99}));
    EXPECT_GT(over, big);
    DecimalReal tiny = D("." + std::string(60, '0') + "1");  // 10^-61
    EXPECT_FALSE(tiny.IsZero());
    // The square would be 10^-122, far below the smallest power that the first byte can hold, so
    // it becomes 0 without an error.
    EXPECT_TRUE((tiny * tiny).IsZero());
    EXPECT_EQ(DecimalReal::FromWorking(tiny.ToWorking().data()), tiny);
}

}  // namespace
}  // namespace kw::base
