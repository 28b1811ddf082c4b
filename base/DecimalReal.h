#pragma once
// A decimal floating-point number of 14 significant digits: every amount and
// count of the records and reports. Arithmetic is exact decimal; each result is
// rounded to 14 significant digits, half away from zero.
//
// Stored forms:
//  - working form, 8 bytes: byte 1 holds the sign in bit 7 and a power-of-ten
//    exponent biased by 64 in bits 0-6; bytes 2-8 hold 14 packed BCD digits, most
//    significant first; the value is 0.d1d2...d14 x 10^(exponent - 64); zero is
//    eight zero bytes.
//  - record form, 4 bytes: the same first byte and six digits in three bytes,
//    rounded half away from zero to 6 significant digits. Bytewise order of two
//    non-negative record forms is their value order.
//
// Range: magnitudes from 10^-65 to just below 10^63 (the 7-bit exponent).
// Results beyond the top saturate at the largest magnitude; results below the
// bottom become zero.
#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kw::base {

class DecimalReal {
  public:
    static constexpr int Digits = 14;       // significant digits of the working form
    static constexpr int RecordDigits = 6;  // significant digits of the record form

    DecimalReal() = default;  // zero

    static DecimalReal FromInt(long long value);
    // The numeric value of a text: leading blanks skipped, an optional sign, digits
    // with at most one point; reading stops at the first character that cannot
    // continue the number; 0 when there is none. More than 14 digits are rounded.
    static DecimalReal FromText(std::string_view text);

    // From the stored forms. A view shorter than the form reads the missing bytes
    // as zero. A digit nibble above 9 marks a damaged field: it reads as zero.
    static DecimalReal FromWorking(const uint8_t* bytes8);
    static DecimalReal FromWorking(std::string_view bytes8);
    static DecimalReal FromRecord(const uint8_t* bytes4);
    static DecimalReal FromRecord(std::string_view bytes4);
    std::array<uint8_t, 8> ToWorking() const;
    std::array<uint8_t, 4> ToRecord() const;  // rounded to 6 significant digits

    // Number-to-text conversion: a blank before a non-negative number, "-" before
    // a negative one, no zero before the point (".5"), no trailing zeros, plain
    // digits (never an exponent): " 86", "-12", " .02", " 0".
    std::string ToText() const;
    // The same without the leading blank of a non-negative number: "86", ".02".
    std::string ToPlainText() const;

    DecimalReal operator-() const;
    friend DecimalReal operator+(const DecimalReal& a, const DecimalReal& b);
    friend DecimalReal operator-(const DecimalReal& a, const DecimalReal& b);
    friend DecimalReal operator*(const DecimalReal& a, const DecimalReal& b);
    // Division by zero gives 0. Callers that must tell it apart use Divide.
    friend DecimalReal operator/(const DecimalReal& a, const DecimalReal& b);
    // a / b, or an error "Division by zero" when b is zero.
    static platform::Result<DecimalReal> Divide(const DecimalReal& a, const DecimalReal& b);

    DecimalReal& operator+=(const DecimalReal& b) { return *this = *this + b; }
    DecimalReal& operator-=(const DecimalReal& b) { return *this = *this - b; }
    DecimalReal& operator*=(const DecimalReal& b) { return *this = *this * b; }
    DecimalReal& operator/=(const DecimalReal& b) { return *this = *this / b; }

    friend bool operator==(const DecimalReal& a, const DecimalReal& b) = default;
    friend std::strong_ordering operator<=>(const DecimalReal& a, const DecimalReal& b);

    // Rounded to the given number of decimal places (negative: to tens, hundreds...),
    // half away from zero.
    DecimalReal Round(int decimals) const;

    bool IsZero() const { return coefficient_ == 0; }
    bool IsNegative() const { return negative_; }
    // The whole part, truncated toward zero (saturating at the long long range).
    long long ToInteger() const;
    // The nearest double, for uses where no decimal result is shown or stored.
    double ToDouble() const;

  private:
    // Normalizes and rounds sign, magnitude and exponent into a value.
    static DecimalReal Make(bool negative, unsigned __int128 magnitude, int exponent);
    static DecimalReal Add(const DecimalReal& a, const DecimalReal& b);

    // value = (negative ? -1 : 1) * coefficient * 10^exponent; canonical form:
    // coefficient < 10^14 without trailing zeros; zero is {false, 0, 0}.
    bool negative_ = false;
    uint64_t coefficient_ = 0;
    int exponent_ = 0;
};

}  // namespace kw::base
