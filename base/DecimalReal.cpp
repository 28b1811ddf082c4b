/*
 * Computes with decimal numbers held as a sign, an integer coefficient and a power of ten. Readers
 * and arithmetic build an integer magnitude and hand it to Make, which rounds it, strips trailing
 * zeros and limits the exponent. Equality compares field by field and so relies on that one
 * canonical form; code that sets the fields without Make must keep it. The byte writers pad the
 * coefficient to a fixed digit count, and ToRecord does its own rounding to six digits.
 */
#include "base/DecimalReal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace kw::base {

namespace {

using U128 = unsigned __int128;

// Powers of ten from 10^0, as many as the type holds.
template <typename U, std::size_t N>
constexpr std::array<U, N> PowersOfTen() {
    std::array<U, N> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < N; ++i) p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<U128, 39> kPow10 = PowersOfTen<U128, 39>();               // to 10^38
constexpr std::array<uint64_t, 20> kPow10Short = PowersOfTen<uint64_t, 20>();  // to 10^19

constexpr uint64_t kTop = 100000000000000ULL;  // 10^14
constexpr int kMinAdjusted = -64;              // 0.d... x 10^-64: exponent byte 0
constexpr int kMaxAdjusted = 63;               // 0.d... x 10^63: exponent byte 127

// The powers for a magnitude of type U: 128 or 64 bits.
template <typename U>
constexpr const auto& PowersFor() {
    if constexpr (sizeof(U) == sizeof(U128)) {
        return kPow10;
    } else {
        return kPow10Short;
    }
}

template <typename U>
int DigitCount(U v) {
    const auto& powers = PowersFor<U>();
    int n = 1;
    while (n < static_cast<int>(powers.size()) && v >= powers[n]) ++n;
    return n;
}

// Rounds a magnitude to 14 significant digits, half away from zero (only the
// first dropped digit decides), moving the exponent to match. Done in the
// magnitude's own width: 64-bit division is an instruction, 128-bit division
// a library call, and most magnitudes (record fields, sums of amounts) fit in
// 64 bits.
template <typename U>
uint64_t RoundToDigits(U magnitude, int& exponent) {
    int n = DigitCount(magnitude);
    if (n > DecimalReal::Digits) {
        int k = n - DecimalReal::Digits;
        const auto& powers = PowersFor<U>();
        const U p = powers[k];
        U q = magnitude / p;
        // 5 * powers[k - 1] is half of p. For 123456789012345, k is 1 and the remainder 5 reaches
        // 5, so q goes from 12345678901234 to 12345678901235 and the exponent rises by 1.
        if (magnitude % p >= 5 * powers[k - 1]) ++q;
        exponent += k;
        // A carry through all nines, as in 999999999999995, leaves 10^14, which has 15 digits;
        // dividing by ten loses nothing since the last digit is 0.
        if (q == kTop) {
            q /= 10;
            ++exponent;
        }
        magnitude = q;
    }
    return static_cast<uint64_t>(magnitude);
}

}  // namespace

DecimalReal DecimalReal::Make(bool negative, U128 magnitude, int exponent) {
    DecimalReal r;
    // Zero returns before the sign is stored, so no result is a negative zero, which would compare
    // unequal to zero.
    if (magnitude == 0) return r;
    uint64_t m = magnitude <= UINT64_MAX ? RoundToDigits(static_cast<uint64_t>(magnitude), exponent)
                                         : RoundToDigits(magnitude, exponent);
    // Without this, 50 x 10^0 and 5 x 10^1 would be unequal in the memberwise comparison. It ends
    // because m is not zero here.
    while (m % 10 == 0) {
        m /= 10;
        ++exponent;
    }
    // The exponent of the form 0.d1d2...: 5 x 10^0 has one digit and gives 1, for 0.5 x 10^1. The
    // range limits apply to this, not to the stored exponent.
    int adjusted = exponent + DigitCount(m);
    if (adjusted < kMinAdjusted) return r;  // below the smallest magnitude: zero
    if (adjusted > kMaxAdjusted) {          // beyond the largest: saturate
        // Fourteen nines at exponent 49: the largest magnitude, already free of trailing zeros.
        // The sign is kept.
        m = kTop - 1;
        exponent = kMaxAdjusted - Digits;
    }
    r.negative_ = negative;
    r.coefficient_ = m;
    r.exponent_ = exponent;
    return r;
}

DecimalReal DecimalReal::FromInt(long long value) {
    // Subtracting in unsigned arithmetic also covers LLONG_MIN, whose magnitude 2^63 does not fit
    // a long long.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    return Make(value < 0, magnitude, 0);
}

DecimalReal DecimalReal::FromText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Keep 15 significant digits: Make rounds them to 14 by the 15th.
    U128 acc = 0;
    int kept = 0;
    int exponent = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            if (point) break;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        int d = c - '0';
        // Leading zeros do not use up the kept digits. In ".05" the zero takes the exponent to -1
        // and the 5 to -2, giving 5 x 10^-2.
        if (acc == 0 && d == 0) {
            if (point) --exponent;  // a leading zero after the point
        } else if (kept < Digits + 1) {
            acc = acc * 10 + d;
            ++kept;
            if (point) --exponent;
        } else if (!point) {
            ++exponent;  // an integer digit beyond those kept
        }
        // Make turns such an exponent into zero or the largest magnitude anyway, so stopping
        // changes nothing and keeps a very long text from overflowing the int.
        if (exponent < -1000 || exponent > 1000) break;  // far outside the range
    }
    return Make(negative, acc, exponent);
}

DecimalReal DecimalReal::FromWorking(const uint8_t* bytes8) {
    uint64_t coefficient = 0;
    for (int i = 1; i < 8; ++i) {
        int high = bytes8[i] >> 4, low = bytes8[i] & 0x0F;
        if (high > 9 || low > 9) return DecimalReal();
        coefficient = coefficient * 100 + high * 10 + low;
    }
    int e = bytes8[0] & 0x7F;
    // The 14 digits were read as a whole number, not a fraction, hence the further 14 off the
    // exponent: byte 0x41 with digits 5000... gives 5 x 10^13 x 10^-13, which is 5.
    return Make((bytes8[0] & 0x80) != 0, coefficient, e - 64 - Digits);
}

DecimalReal DecimalReal::FromWorking(std::string_view bytes8) {
    uint8_t b[8] = {};
    for (std::size_t i = 0; i < 8 && i < bytes8.size(); ++i) b[i] = static_cast<uint8_t>(bytes8[i]);
    return FromWorking(b);
}

DecimalReal DecimalReal::FromRecord(const uint8_t* bytes4) {
    uint64_t coefficient = 0;
    for (int i = 1; i < 4; ++i) {
        int high = bytes4[i] >> 4, low = bytes4[i] & 0x0F;
        if (high > 9 || low > 9) return DecimalReal();
        coefficient = coefficient * 100 + high * 10 + low;
    }
    int e = bytes4[0] & 0x7F;
    return Make((bytes4[0] & 0x80) != 0, coefficient, e - 64 - RecordDigits);
}

DecimalReal DecimalReal::FromRecord(std::string_view bytes4) {
    uint8_t b[4] = {};
    for (std::size_t i = 0; i < 4 && i < bytes4.size(); ++i) b[i] = static_cast<uint8_t>(bytes4[i]);
    return FromRecord(b);
}

namespace {

// Packs a sign, a biased exponent and a coefficient of exactly `digits` digits.
template <std::size_t N>
std::array<uint8_t, N> Pack(bool negative, int biased, uint64_t coefficient) {
    std::array<uint8_t, N> out{};
    out[0] = static_cast<uint8_t>((negative ? 0x80 : 0) | (biased & 0x7F));
    // Fills from the last byte back, since dividing by ten yields the lowest digit first. Digits
    // beyond two a byte would be lost, so callers scale the coefficient first.
    for (std::size_t i = N - 1; i >= 1; --i) {
        int low = static_cast<int>(coefficient % 10);
        coefficient /= 10;
        int high = static_cast<int>(coefficient % 10);
        coefficient /= 10;
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return out;
}

}  // namespace

std::array<uint8_t, 8> DecimalReal::ToWorking() const {
    if (IsZero()) return {};
    int n = DigitCount(coefficient_);
    // Moves the first digit to the front: 5 becomes 50000000000000.
    uint64_t padded = coefficient_ * static_cast<uint64_t>(kPow10[Digits - n]);
    return Pack<8>(negative_, exponent_ + n + 64, padded);
}

std::array<uint8_t, 4> DecimalReal::ToRecord() const {
    if (IsZero()) return {};
    int n = DigitCount(coefficient_);
    int adjusted = exponent_ + n;
    uint64_t q = coefficient_;
    if (n > RecordDigits) {
        int k = n - RecordDigits;
        uint64_t p = static_cast<uint64_t>(kPow10[k]);
        uint64_t rest = q % p;
        q /= p;
        // 5 * (p / 10) is half of p. For 1234565, k is 1 and rest is 5, so 123456 becomes 123457.
        if (rest >= 5 * (p / 10)) ++q;
        if (q == 1000000) {
            q = 100000;
            ++adjusted;
        }
    } else {
        q *= static_cast<uint64_t>(kPow10[RecordDigits - n]);
    }
    // Only the carry above can lead here: the largest working value rounds up to 10^63, beyond the
    // 7-bit exponent.
    if (adjusted > kMaxAdjusted) {
        q = 999999;
        adjusted = kMaxAdjusted;
    }
    return Pack<4>(negative_, adjusted + 64, q);
}

std::string DecimalReal::ToPlainText() const {
    if (IsZero()) return "0";
    char buffer[20];
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, coefficient_);
    const std::string_view digits(buffer, static_cast<std::size_t>(converted.ptr - buffer));
    std::string out;
    if (negative_) out += '-';
    const int n = static_cast<int>(digits.size());
    if (exponent_ >= 0) {
        out += digits;
        out.append(exponent_, '0');
    } else {
        // 12345 x 10^-2 has point 3 and prints 123.45; 2 x 10^-2 has point -1, so one zero goes in
        // before the digit: .02.
        const int point = n + exponent_;  // digits before the point
        if (point > 0) {
            out += digits.substr(0, point);
            out += '.';
            out += digits.substr(point);
        } else {
            out += '.';
            out.append(-point, '0');
            out += digits;
        }
    }
    return out;
}

std::string DecimalReal::ToText() const { return negative_ ? ToPlainText() : " " + ToPlainText(); }

DecimalReal DecimalReal::operator-() const {
    DecimalReal r = *this;
    if (!r.IsZero()) r.negative_ = !r.negative_;
    return r;
}

DecimalReal DecimalReal::Add(const DecimalReal& x, const DecimalReal& y) {
    if (x.IsZero()) return y;
    if (y.IsZero()) return x;
    // Amounts of a few decimals: the exact sum at the smaller exponent, in
    // 64-bit arithmetic (coefficients below 10^14 moved by at most 4 places
    // stay below 10^18, their sum below 2^63).
    if (const int low = std::min(x.exponent_, y.exponent_);
        x.exponent_ - low < 5 && y.exponent_ - low < 5) {
        // 1.5 + 20 is 15 x 10^-1 and 2 x 10^1: low is -1, the 2 moves two places to 200, and 215 x
        // 10^-1 is 21.5.
        const auto ax = static_cast<int64_t>(x.coefficient_ * kPow10Short[x.exponent_ - low]);
        const auto ay = static_cast<int64_t>(y.coefficient_ * kPow10Short[y.exponent_ - low]);
        const int64_t sum = (x.negative_ ? -ax : ax) + (y.negative_ ? -ay : ay);
        const bool negative = sum < 0;
        return Make(negative, static_cast<uint64_t>(negative ? -sum : sum), low);
    }
    // Both coefficients widened to 14 digits; a the one with the larger exponent.
    auto widen = [](const DecimalReal& v, U128& c, int& e) {
        int pad = Digits - DigitCount(v.coefficient_);
        c = v.coefficient_ * kPow10[pad];
        e = v.exponent_ - pad;
    };
    U128 ca, cb;
    int ea, eb;
    widen(x, ca, ea);
    widen(y, cb, eb);
    bool na = x.negative_, nb = y.negative_;
    bool swapped = ea < eb;
    if (swapped) {
        std::swap(ca, cb);
        std::swap(ea, eb);
        std::swap(na, nb);
    }
    int shift = ea - eb;
    // Beyond 18 places the smaller operand lies below a twentieth of the
    // larger one's last kept digit and cannot change the rounded result.
    if (shift > 18) return swapped ? y : x;
    // At most 10^14 x 10^18 = 10^32, within a signed 128-bit integer, so the sum is exact and Make
    // rounds only once.
    __int128 sa = static_cast<__int128>(ca * kPow10[shift]);
    __int128 sb = static_cast<__int128>(cb);
    __int128 sum = (na ? -sa : sa) + (nb ? -sb : sb);
    bool negative = sum < 0;
    return Make(negative, static_cast<U128>(negative ? -sum : sum), eb);
}

DecimalReal operator+(const DecimalReal& a, const DecimalReal& b) { return DecimalReal::Add(a, b); }

DecimalReal operator-(const DecimalReal& a, const DecimalReal& b) {
    return DecimalReal::Add(a, -b);
}

DecimalReal operator*(const DecimalReal& a, const DecimalReal& b) {
    // The product stays below 10^28, exact in 128 bits. Make drops the sign when an operand is
    // zero.
    return DecimalReal::Make(a.negative_ != b.negative_,
                             static_cast<U128>(a.coefficient_) * b.coefficient_,
                             a.exponent_ + b.exponent_);
}

platform::Result<DecimalReal> DecimalReal::Divide(const DecimalReal& a, const DecimalReal& b) {
    if (b.IsZero()) return platform::Error{"Division by zero"};
    if (a.IsZero()) return DecimalReal();
    // Dividend widened to 14 digits and scaled by 10^17: the quotient has at
    // least 17 exact digits, enough to round to 14 by the first dropped one.
    int pad = Digits - DigitCount(a.coefficient_);
    // Below 10^31, so it fits. For 1 / 3, pad is 13 and 10^30 / 3 gives thirty 3s with exponent
    // -30. The remainder can be ignored because only the first dropped digit decides the rounding.
    U128 dividend = a.coefficient_ * kPow10[pad + 17];
    return Make(a.negative_ != b.negative_, dividend / b.coefficient_,
                a.exponent_ - pad - 17 - b.exponent_);
}

DecimalReal operator/(const DecimalReal& a, const DecimalReal& b) {
    auto r = DecimalReal::Divide(a, b);
    return r ? *r : DecimalReal();
}

std::strong_ordering operator<=>(const DecimalReal& a, const DecimalReal& b) {
    if (a == b) return std::strong_ordering::equal;
    // Order of magnitudes, then flipped for two negative numbers.
    auto magnitudeOrder = [](const DecimalReal& x, const DecimalReal& y) {
        if (x.IsZero() || y.IsZero()) return x.coefficient_ <=> y.coefficient_;
        int nx = DigitCount(x.coefficient_), ny = DigitCount(y.coefficient_);
        int ax = x.exponent_ + nx, ay = y.exponent_ + ny;
        // The fraction exponents decide first: 9 has 1 and 10 has 2. When they are equal, both
        // coefficients are widened to 14 digits, so 12 and 12.5 compare as 12000... and 12500...
        if (ax != ay) return ax <=> ay;
        U128 cx = x.coefficient_ * kPow10[DecimalReal::Digits - nx];
        U128 cy = y.coefficient_ * kPow10[DecimalReal::Digits - ny];
        return cx <=> cy;
    };
    if (a.negative_ != b.negative_) {
        return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    auto m = magnitudeOrder(a, b);
    if (!a.negative_) return m;
    // Equal values returned at the top, so m is never equal here and the flip has just two cases.
    return m == std::strong_ordering::less ? std::strong_ordering::greater
                                           : std::strong_ordering::less;
}

DecimalReal DecimalReal::Round(int decimals) const {
    if (IsZero()) return *this;
    long long target = -static_cast<long long>(decimals);
    if (exponent_ >= target) return *this;
    long long k = target - exponent_;
    // With k of 15 or more the coefficient, below 10^14, is under half of 10^k. With k = 14 it can
    // still round up to 1.
    if (k > Digits) return DecimalReal();  // below half of the kept unit
    uint64_t p = kPow10Short[k];
    uint64_t q = coefficient_ / p;
    // 2.345 to two places: 2345 x 10^-3 has k = 1, q = 234 and remainder 5, so the result is 235 x
    // 10^-2.
    if (coefficient_ % p >= 5 * kPow10Short[k - 1]) ++q;
    return Make(negative_, q, static_cast<int>(target));
}

long long DecimalReal::ToInteger() const {
    if (IsZero()) return 0;
    U128 magnitude;
    if (exponent_ >= 0) {
        // Twenty digits or more exceed the range, and the test keeps the power within its table.
        // Nineteen digits may or may not fit, which the later test settles.
        if (exponent_ + DigitCount(coefficient_) > 19) return negative_ ? LLONG_MIN : LLONG_MAX;
        magnitude = coefficient_ * kPow10[exponent_];
    } else {
        if (-exponent_ > 19) return 0;
        magnitude = coefficient_ / kPow10[-exponent_];
    }
    if (magnitude > static_cast<U128>(LLONG_MAX)) return negative_ ? LLONG_MIN : LLONG_MAX;
    long long v = static_cast<long long>(magnitude);
    return negative_ ? -v : v;
}

// Goes through text such as "-125e-1" so that strtod rounds the decimal value once; scaling a
// double by a power of ten could round more than once.
double DecimalReal::ToDouble() const {
    std::string s =
        (negative_ ? "-" : "") + std::to_string(coefficient_) + "e" + std::to_string(exponent_);
    return std::strtod(s.c_str(), nullptr);
}

}  // namespace kw::base
