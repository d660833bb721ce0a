/*
 * Computes on exact 256-bit integers and rounds late. Addition, multiplication, parsing and float
 * conversion each build a Wide magnitude with a scale and a sign, then pass it to fit, which
 * shortens it to 96 bits and scale 28 or clamps it. Operands of different scales are first aligned
 * by multiplying the one with the smaller scale by ten. Comparison, toInt and toString read a
 * widened copy and never change the number.
 */
#include "persistence/Decimal.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

// 256 bits hold every intermediate: a product of two 96-bit magnitudes (192 bits), a magnitude
// aligned by 10^28 (189 bits), twice a float's value scaled to 7 digits (130 bits).
struct Decimal::Wide {
    static constexpr int Words = 8;
    std::array<uint32_t, Words> w{}; // least significant word first

    static Wide of(uint64_t v) {
        Wide r;
        r.w[0] = static_cast<uint32_t>(v);
        r.w[1] = static_cast<uint32_t>(v >> 32);
        return r;
    }
    bool isZero() const {
        return std::all_of(w.begin(), w.end(), [](uint32_t x) { return x == 0; });
    }
    bool fits96() const {
        return std::all_of(w.begin() + 3, w.end(), [](uint32_t x) { return x == 0; });
    }
    bool odd() const { return w[0] & 1; }
    int compare(const Wide& o) const {
        for (int i = Words - 1; i >= 0; --i)
            if (w[i] != o.w[i]) return w[i] < o.w[i] ? -1 : 1;
        return 0;
    }

    // A carry out of the top word is dropped, so callers must keep the result below 2^256.
    void mulSmall(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& x : w) {
            uint64_t t = uint64_t{x} * factor + carry;
            x = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Returns the remainder.
    uint32_t divSmall(uint32_t divisor) {
        // Long division from the top word down. The rest stays below the divisor, so each quotient
        // digit fits in 32 bits.
        uint64_t rest = 0;
        for (int i = Words - 1; i >= 0; --i) {
            uint64_t cur = (rest << 32) | w[i];
            w[i] = static_cast<uint32_t>(cur / divisor);
            rest = cur % divisor;
        }
        return static_cast<uint32_t>(rest);
    }
    void add(const Wide& o) {
        uint64_t carry = 0;
        for (int i = 0; i < Words; ++i) {
            uint64_t t = uint64_t{w[i]} + o.w[i] + carry;
            w[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Needs *this >= o.
    void sub(const Wide& o) {
        uint64_t borrow = 0;
        for (int i = 0; i < Words; ++i) {
            // A negative difference wraps around in 64 bits and sets the top bit, which becomes
            // the next borrow: 0 - 1 leaves 0xFFFFFFFF and borrows 1.
            uint64_t t = uint64_t{w[i]} - o.w[i] - borrow;
            w[i] = static_cast<uint32_t>(t);
            borrow = t >> 63;
        }
    }
    static Wide mul(const Wide& a, const Wide& b) {
        Wide r;
        for (int i = 0; i < Words; ++i) {
            uint64_t carry = 0;
            for (int j = 0; i + j < Words; ++j) {
                // Cannot overflow: (2^32 - 1)^2 plus two more 32-bit values is at most 2^64 - 1.
                uint64_t t = uint64_t{a.w[i]} * b.w[j] + r.w[i + j] + carry;
                r.w[i + j] = static_cast<uint32_t>(t);
                carry = t >> 32;
            }
        }
        return r;
    }
    void shiftLeft(int bits) {
        for (; bits > 0; --bits) {
            uint32_t carry = 0;
            for (uint32_t& x : w) {
                uint32_t out = x >> 31;
                x = (x << 1) | carry;
                carry = out;
            }
        }
    }
    // Returns whether any 1 bit was shifted out.
    bool shiftRight(int bits) {
        bool lost = false;
        for (; bits > 0; --bits) {
            lost |= odd();
            // Runs from the low word up, because each word takes its new top bit from a neighbour
            // that must not be shifted yet.
            for (int i = 0; i < Words; ++i)
                w[i] = (w[i] >> 1) | (i + 1 < Words ? w[i + 1] << 31 : 0);
        }
        return lost;
    }
    // Divides by 10^digits, rounding half to even in one step (no double rounding).
    void dropDigits(int digits) {
        bool restNonZero = false;
        uint32_t last = 0;
        for (int i = 0; i < digits; ++i) {
            // Only the last digit removed decides the rounding; the earlier, lower ones matter
            // just for breaking a tie. Dropping one digit turns 25 into 2 and 35 into 4, while
            // dropping two turns 251 into 3, since the 1 lies beyond the half.
            restNonZero |= last != 0;
            last = divSmall(10);
        }
        if (last > 5 || (last == 5 && (restNonZero || odd()))) add(of(1));
    }
};

namespace {

constexpr std::array<double, Decimal::MaxScale + 1> kPowersOf10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14,
    1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};

uint64_t magnitudeOf(int64_t v) {
    // Negating after the cast keeps the lowest int64 defined: it gives 2^63, which a signed
    // negation could not hold.
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

} // namespace

Decimal::Decimal(int32_t value) : Decimal(int64_t{value}, 0) {}

Decimal::Decimal(int64_t unscaled, int scale) {
    uint64_t m = magnitudeOf(unscaled);
    magnitude_ = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32), 0};
    scale_ = static_cast<uint8_t>(std::clamp(scale, 0, MaxScale));
    negative_ = unscaled < 0;
}

Decimal Decimal::max() {
    Decimal d;
    d.magnitude_ = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    return d;
}

Decimal::Wide Decimal::wide(const Decimal& d) {
    Wide r;
    std::copy(d.magnitude_.begin(), d.magnitude_.end(), r.w.begin());
    return r;
}

// Takes the exact magnitude by value and shortens it. The sign only passes through, so rounding is
// symmetric around zero.
Decimal Decimal::fit(Wide magnitude, int scale, bool negative, const char* operation) {
    auto clamped = [&] {
        Decimal limit = max();
        limit.negative_ = negative;
        engine::Log::error(fmt::format("Decimal overflow in {}: result clamped to {}", operation,
                                       limit.toString()));
        return limit;
    };
    int drop = std::max(0, scale - MaxScale);
    // The probe is cut down by plain division just to count the digits that must go. The real
    // magnitude is then rounded once, by that whole count.
    Wide probe = magnitude;
    for (int i = 0; i < drop; ++i)
        probe.divSmall(10);
    for (; !probe.fits96(); ++drop)
        probe.divSmall(10);
    // Only fraction digits may be dropped. Needing more than `scale` of them means the integer
    // part itself is too large.
    if (drop > scale) return clamped();
    magnitude.dropDigits(drop);
    scale -= drop;
    if (!magnitude.fits96()) { // rounding up carried past 2^96 - 1
        if (scale == 0) return clamped();
        magnitude.dropDigits(1);
        --scale;
    }
    Decimal d;
    std::copy(magnitude.w.begin(), magnitude.w.begin() + 3, d.magnitude_.begin());
    d.scale_ = static_cast<uint8_t>(scale);
    // A small negative result can round to zero. The sign is cleared then, because compare looks
    // at signs first and would put -0 below 0.
    d.negative_ = negative && !magnitude.isZero();
    return d;
}

Decimal Decimal::fromFloat(float value) {
    if (std::isnan(value)) {
        engine::Log::error("Decimal from float: NaN read as 0");
        return {};
    }
    bool negative = std::signbit(value);
    float x = std::fabs(value);
    if (x == 0) return {};
    if (std::isinf(x)) {
        // Infinity is passed on as 2^96, one past the limit, so fit does the clamping and the
        // report.
        Wide beyond;
        beyond.w[3] = 1;
        return fit(beyond, 0, negative, "conversion from float");
    }
    // x = mantissa * 2^shift exactly.
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1), and a float has 24 significant bits, so the product is
    // whole. 1.5f gives 0.75 and exponent 1: mantissa 12582912, shift -23.
    auto mantissa = static_cast<uint32_t>(std::ldexp(std::frexp(x, &exponent), 24));
    int shift = exponent - 24;
    // round(x * 10^power), half to even; twice the value keeps the half bit through the divisions.
    auto scaled = [&](int power) {
        Wide n = Wide::of(mantissa);
        n.shiftLeft(1 + std::max(shift, 0));
        for (int i = 0; i < power; ++i)
            n.mulSmall(10);
        // The right shift comes after the multiplications, so bits are lost only below the wanted
        // digit; `rest` remembers whether any was 1.
        bool rest = n.shiftRight(std::max(-shift, 0));
        for (int i = 0; i < -power; ++i)
            rest |= n.divSmall(10) != 0;
        bool half = n.odd();
        n.shiftRight(1);
        if (half && (rest || n.odd())) n.add(Wide::of(1));
        return n;
    };
    // Seven significant digits: the power that brings x into [10^6, 10^7), at most 10^28.
    const Wide low = Wide::of(1'000'000), high = Wide::of(10'000'000);
    // log10 is only an estimate, so the two loops below correct the power. For 1.5f it is 6 and
    // the digits are 1500000. Very small values stop at power 28 with fewer digits, or with none
    // and end as 0.
    int power = std::min(6 - static_cast<int>(std::floor(std::log10(x))), MaxScale);
    Wide digits = scaled(power);
    while (power < MaxScale && digits.compare(low) < 0)
        digits = scaled(++power);
    while (digits.compare(high) >= 0)
        digits = scaled(--power);
    // A scale cannot be negative, so large values get their zeros back: 1.5e10f has power -4 and
    // digits 1500000, which become 15000000000.
    for (; power < 0; ++power)
        digits.mulSmall(10);
    // No fraction zeros: 1.5f is 1.5, not 1.500000.
    while (power > 0) {
        Wide shorter = digits;
        if (shorter.divSmall(10) != 0) break;
        digits = shorter;
        --power;
    }
    return fit(digits, power, negative, "conversion from float");
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == text.npos ? "" : text.substr(point + 1);
    // Rejects "", "-", ".5" and "5."; a second point lands in the fraction and fails the digit
    // check.
    if (whole.empty() || (point != text.npos && fraction.empty()) || fraction.size() > MaxScale)
        return std::nullopt;
    Wide m;
    // Both parts feed one integer and the fraction's length becomes the scale: "-12.50" gives 1250
    // with scale 2, so the final zero survives.
    for (std::string_view part : {whole, fraction}) {
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            m.mulSmall(10);
            m.add(Wide::of(static_cast<uint32_t>(c - '0')));
            // Checked after each digit, so even a very long text cannot overflow the 256 bits.
            if (!m.fits96()) return std::nullopt;
        }
    }
    return fit(m, static_cast<int>(fraction.size()), negative, "parse");
}

float Decimal::toFloat() const {
    // The sum and the quotient are each rounded to double before the last rounding to float, so
    // this is approximate where toString is exact.
    double m = magnitude_[2] * 0x1p64 + magnitude_[1] * 0x1p32 + magnitude_[0];
    double v = m / kPowersOf10[scale_];
    return static_cast<float>(negative_ ? -v : v);
}

int32_t Decimal::toInt() const {
    Wide m = wide(*this);
    for (int i = 0; i < scale_; ++i)
        m.divSmall(10);
    // The negative side reaches one further: -2147483648 fits, 2147483648 does not.
    Wide limit = Wide::of(negative_ ? 0x80000000u : 0x7fffffffu);
    if (m.compare(limit) > 0) {
        int32_t clamped = negative_ ? INT32_MIN : INT32_MAX;
        engine::Log::error(
            fmt::format("Decimal {} does not fit an int: clamped to {}", toString(), clamped));
        return clamped;
    }
    // Negated in 64 bits, since 2^31 has no positive int32 form.
    int64_t v = m.w[0];
    return static_cast<int32_t>(negative_ ? -v : v);
}

std::string Decimal::toString() const {
    Wide m = wide(*this);
    std::string digits;
    // Digits are collected lowest first and reversed at the end. The do loop gives zero its one
    // digit.
    do
        digits.push_back(static_cast<char>('0' + m.divSmall(10)));
    while (!m.isZero());
    // Pads until one digit stands before the point: 5 with scale 2 becomes "500", then "50.0", and
    // reads "0.05" once reversed.
    while (digits.size() <= scale_)
        digits.push_back('0');
    if (scale_ > 0) digits.insert(scale_, 1, '.');
    if (negative_) digits.push_back('-');
    return {digits.rbegin(), digits.rend()};
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    int scale = std::max(a.scale_, b.scale_);
    Decimal::Wide x = Decimal::wide(a), y = Decimal::wide(b);
    // Aligning is exact: for 1.5 + 0.25, 15 becomes 150, and the sum 175 at scale 2 is 1.75.
    for (int i = a.scale_; i < scale; ++i)
        x.mulSmall(10);
    for (int i = b.scale_; i < scale; ++i)
        y.mulSmall(10);
    if (a.negative_ == b.negative_) {
        x.add(y);
        return Decimal::fit(x, scale, a.negative_, "addition");
    }
    // With opposite signs the smaller magnitude is taken from the larger, as sub requires, and the
    // larger one's sign wins.
    if (x.compare(y) >= 0) {
        x.sub(y);
        return Decimal::fit(x, scale, a.negative_, "addition");
    }
    y.sub(x);
    return Decimal::fit(y, scale, b.negative_, "addition");
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    // Scales add up and zeros stay: 1.5 * 1.50 is 15 * 150 = 2250 at scale 3, printed as 2.250.
    Decimal::Wide product = Decimal::Wide::mul(Decimal::wide(a), Decimal::wide(b));
    return Decimal::fit(product, a.scale_ + b.scale_, a.negative_ != b.negative_, "multiplication");
}

int Decimal::compare(const Decimal& a, const Decimal& b) {
    if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
    int scale = std::max(a.scale_, b.scale_);
    Wide x = wide(a), y = wide(b);
    for (int i = a.scale_; i < scale; ++i)
        x.mulSmall(10);
    for (int i = b.scale_; i < scale; ++i)
        y.mulSmall(10);
    int c = x.compare(y);
    // Magnitudes order the other way round below zero: -2 is less than -1.
    return a.negative_ ? -c : c;
}
