// An exact decimal number for the saved record: a 96-bit unsigned integer, a sign and a scale of
// 0..28 (value = integer / 10^scale). The scale is part of the value: 1.5 and 1.50 are equal but
// print differently. Results that need more digits are rounded half to even; results beyond
// +-(2^96 - 1) are clamped to that limit and reported through Log::error, never wrapped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Decimal {
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() = default;
    Decimal(int32_t value); // implicit: whole numbers stand in for decimals, as in `Speed = 4`
    // unscaled / 10^scale, e.g. Decimal(15, 1) is 1.5; scale is clamped to 0..28.
    Decimal(int64_t unscaled, int scale);

    // The float rounded to 7 significant digits (half to even), trailing fraction zeros dropped.
    // NaN gives 0 and values beyond the range are clamped; both are reported.
    static Decimal fromFloat(float value);
    // The plain form only: "-"? digits ("." digits)?, at most 28 fraction digits, below 2^96.
    static std::optional<Decimal> parse(std::string_view text);
    static Decimal max();

    float toFloat() const;
    // Truncated toward zero; clamped (and reported) outside the int range.
    int32_t toInt() const;
    // Invariant form: "-" when negative, the integer digits, and "." with exactly `scale` digits.
    std::string toString() const;

    int scale() const { return scale_; }
    bool negative() const { return negative_; }

    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);

    // Compares values, not texts.
    static int compare(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }
    friend bool operator>(const Decimal& a, const Decimal& b) { return compare(a, b) > 0; }
    friend bool operator<=(const Decimal& a, const Decimal& b) { return compare(a, b) <= 0; }
    friend bool operator>=(const Decimal& a, const Decimal& b) { return compare(a, b) >= 0; }

private:
    struct Wide; // 256-bit scratch integer for exact intermediate results
    static Wide wide(const Decimal& d);
    // Rounds `magnitude / 10^scale` to at most 96 bits and scale 28; clamps and reports (naming
    // `operation`) when even scale 0 does not fit.
    static Decimal fit(Wide magnitude, int scale, bool negative, const char* operation);

    std::array<uint32_t, 3> magnitude_{}; // least significant word first
    uint8_t scale_ = 0;
    bool negative_ = false; // never set on zero
};
