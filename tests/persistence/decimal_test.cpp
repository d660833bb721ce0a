/*
 * Pins down Decimal, a signed number of at most 96 bits with up to 28 decimals, mostly by
 * comparing its exact text. Tables of cases go through conversion, addition, multiplication,
 * comparison and parsing, and the text shows both the value and the number of decimals kept. A
 * LogCapture runs beside most of them, because rounding must be silent while a result out of range
 * is clamped and logged.
 */
#include "LogCapture.h"
#include "persistence/Decimal.h"

#include <climits>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// 2^96 - 1, the largest value 96 bits can hold. It is kept as text because no built-in integer
// type of standard C++ is sure to hold it.
const std::string kMax = "79228162514264337593543950335";

// A text that does not parse marks the test as failed and carries on with zero, so the caller does
// not read an empty optional.
Decimal dec(const std::string& text) {
    std::optional<Decimal> d = Decimal::parse(text);
    EXPECT_TRUE(d) << text;
    return d.value_or(Decimal());
}

} // namespace

TEST(Decimal, FloatKeepsSevenSignificantDigitsRoundingHalfToEven) {
    struct Case {
        float value;
        const char* text;
    };
    // Trailing zeros after the point are not produced, a value too small for 28 decimals becomes
    // 0, and negative zero loses its sign.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.1f, "1.1"},
        {0.3f, "0.3"},
        {12.5f, "12.5"},
        {-2.25f, "-2.25"},
        {123456.7f, "123456.7"},    // exactly 123456.703125
        {123456789.f, "123456800"}, // exactly 123456792
        {0.0001234567f, "0.0001234567"},
        {1e-8f, "0.00000001"},    // 9.99999993...e-9 rounds up to a power of ten
        {16777215.f, "16777220"}, // tie 1677721.5 goes to even 1677722
        {16777205.f, "16777200"}, // tie 1677720.5 goes to even 1677720
        {1e20f, "100000000000000000000"},
        {0x1p96f, "79228160000000000000000000000"}, // just inside once rounded
        {1e-27f, "0.000000000000000000000000001"},
        {5e-29f, "0.0000000000000000000000000001"}, // 28 decimals at most
        {1e-30f, "0"},
        {0.f, "0"},
        {-0.f, "0"},
    };
    // One capture for the whole table: neither rounding nor falling to zero may be reported.
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(Decimal::fromFloat(c.value).toString(), c.text) << c.value;
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST(Decimal, FloatBeyondRangeIsClampedAndReported) {
    struct Case {
        float value;
        std::string text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 2^96 itself still converts, as seven digits bring it down to 7.922816e28. The next float up
    // rounds to 7.922817e28, which is above the maximum, so it is clamped. NaN has no nearest
    // value and becomes 0, but is reported like the others.
    const Case cases[] = {
        {std::nextafter(0x1p96f, inf), kMax},
        {8e28f, kMax},
        {-3e38f, "-" + kMax},
        {inf, kMax},
        {-inf, "-" + kMax},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const Case& c : cases) {
        // A new capture for each value, so that one conversion must give exactly one line.
        LogCapture log;
        EXPECT_EQ(Decimal::fromFloat(c.value).toString(), c.text) << c.value;
        ASSERT_EQ(log.lines.size(), 1u) << c.value;
        EXPECT_THAT(log.lines[0], HasSubstr("Decimal")) << c.value;
    }
}

TEST(Decimal, AdditionKeepsTheLargerScaleAndRoundsOnlyWhenDigitsRunOut) {
    struct Case {
        const char *a, *b, *sum;
    };
    // The sum takes the larger number of decimals, even when they are zeros: 1 + -1.00 is 0.00. In
    // the rows starting from 10, the last decimal is dropped, so an added 15 in the last places is
    // a tie at 1.5 and goes to 2, while 5 is a tie at 0.5 and goes to 0.
    const Case cases[] = {
        {"80", "12.5", "92.5"},
        {"1.5", "1.50", "3.00"},
        {"0.1", "0.2", "0.3"},
        {"-1.25", "1", "-0.25"},
        {"1", "-1.00", "0.00"},
        {"-0.5", "-0.25", "-0.75"},
        {"1", "0.0000000000000000000000000001", "1.0000000000000000000000000001"},
        // 30 digits do not fit 96 bits: one decimal goes, half to even.
        {"10", "0.0000000000000000000000000001", "10.000000000000000000000000000"},
        {"10", "0.0000000000000000000000000005", "10.000000000000000000000000000"},
        {"10", "0.0000000000000000000000000015", "10.000000000000000000000000002"},
        {"10", "0.0000000000000000000000000016", "10.000000000000000000000000002"},
        {kMax.c_str(), "0.4", kMax.c_str()},
        {kMax.c_str(), "-1", "79228162514264337593543950334"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ((dec(c.a) + dec(c.b)).toString(), c.sum) << c.a << " + " << c.b;
        // The swapped order must give the same text, scale included.
        EXPECT_EQ((dec(c.b) + dec(c.a)).toString(), c.sum) << c.b << " + " << c.a;
    }
    Decimal money = 80;
    money += Decimal::fromFloat(12.5f);
    EXPECT_EQ(money.toString(), "92.5");
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST(Decimal, MultiplicationAddsScalesAndRoundsHalfToEven) {
    struct Case {
        const char *a, *b, *product;
    };
    // The decimals of both factors add up, so 1.25 * 1.25 has four. Past 28 the rest is rounded
    // off: 0.05 times 50 units of the last place is 2.5 and goes to the even 2, while 51 units
    // give 2.55 and go to 3. In the last row the exact product has one decimal too many for 96
    // bits; dropping that zero gives the maximum without an overflow.
    const Case cases[] = {
        {"1.5", "2", "3.0"},
        {"1.25", "1.25", "1.5625"},
        {"-0.5", "4", "-2.0"},
        {"0", "-3", "0"},
        {"1.0000000001", "1.0000000001", "1.00000000020000000001"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001",
         "0.0000000000000000000000000000"},
        {"0.1", "0.0000000000000000000000000005", "0.0000000000000000000000000000"},
        {"0.3", "0.0000000000000000000000000005", "0.0000000000000000000000000002"},
        {"0.05", "0.0000000000000000000000000050", "0.0000000000000000000000000002"},
        {"0.05", "0.0000000000000000000000000051", "0.0000000000000000000000000003"},
        {"7922816251426433759354395033.5", "10", kMax.c_str()},
    };
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ((dec(c.a) * dec(c.b)).toString(), c.product) << c.a << " * " << c.b;
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST(Decimal, OverflowClampsAndReportsInsteadOfWrapping) {
    struct Case {
        Decimal result;
        std::string text;
    };
    // Has to exist before the table, since the overflows happen while the array is being filled.
    // The entries are evaluated in order, so the log lines follow the rows.
    LogCapture log;
    const Case cases[] = {
        {Decimal::max() + Decimal(1), kMax},
        {dec("-" + kMax) + Decimal(-1), "-" + kMax},
        {Decimal::max() * Decimal(2), kMax},
        {Decimal::max() * Decimal(-1, 0) * Decimal(2), "-" + kMax},
        {dec("4000000000000000000000000000.0") * dec("40"), kMax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result.toString(), c.text);
    // One line per row. In the fourth, max * -1 still fits and is silent; only the doubling after
    // it overflows.
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_THAT(log.lines[0], HasSubstr("Decimal overflow in addition"));
    EXPECT_THAT(log.lines[2], HasSubstr("Decimal overflow in multiplication"));
}

TEST(Decimal, ComparesValuesWhileTheTextKeepsTheScale) {
    // Equality ignores the scale, so equal values can still have different texts; compare
    // toString() where the decimals matter.
    EXPECT_EQ(dec("1.5"), dec("1.50"));
    EXPECT_NE(dec("1.5").toString(), dec("1.50").toString());
    EXPECT_LT(dec("1.5"), dec("1.51"));
    EXPECT_LT(dec("-2"), dec("1"));
    EXPECT_LT(dec("-2"), dec("-1.5"));
    EXPECT_GT(dec("0.0000000000000000000000000001"), Decimal(0));
    EXPECT_EQ(dec("-0.0"), Decimal(0));
    // A zero does not keep a minus sign, whatever the text said.
    EXPECT_FALSE(dec("-0.0").negative());
    EXPECT_LE(dec(kMax), Decimal::max());
    // The second argument is the number of decimals: 15 with one decimal is 1.5.
    EXPECT_GE(Decimal(15, 1), dec("1.5"));
}

TEST(Decimal, PlainTextRoundTripsAndAnythingElseIsRefused) {
    // Zeros at the end are part of the text and must come back as written.
    for (const char* text : {"0", "0.00", "-12.340", "92.5", "79228162514264337593543950335",
                             "-0.0000000000000000000000000001"})
        EXPECT_EQ(dec(text).toString(), text);
    // The last two are one above the maximum and one decimal beyond 28. Parsing refuses them,
    // where arithmetic would clamp or round.
    for (const char* text : {"", "-", "1.", ".5", "1e5", "+1", "1.2.3", " 1", "1a", "--1",
                             "79228162514264337593543950336", "0.00000000000000000000000000001"})
        EXPECT_FALSE(Decimal::parse(text)) << text;
}

TEST(Decimal, ConvertsToFloatAndToInt) {
    EXPECT_EQ(dec("1.5").toFloat(), 1.5f);
    EXPECT_EQ(dec("0.1").toFloat(), 0.1f);
    EXPECT_EQ(dec("-92.50").toFloat(), -92.5f);
    // A float has 24 bits of precision, so 2^96 - 1 rounds up to 2^96.
    EXPECT_EQ(dec(kMax).toFloat(), 0x1p96f);
    EXPECT_EQ(Decimal(15, 1).toString(), "1.5");
    EXPECT_EQ(Decimal(INT_MIN).toString(), "-2147483648");
    // The lowest 64-bit value has no positive counterpart in its own type, so its magnitude cannot
    // be had by plain negation. Its 19 digits are filled up to 28 decimals with nine zeros.
    EXPECT_EQ(Decimal(INT64_MIN, 28).toString(), "-0.0000000009223372036854775808");

    struct Case {
        const char* text;
        int32_t value;
        bool reported;
    };
    // The fraction is cut towards zero before the range is checked, so 2147483647.9 fits silently
    // and -92.9 gives -92. One past either end is clamped to that end and logged.
    const Case cases[] = {
        {"92.5", 92, false},
        {"-92.9", -92, false},
        {"2147483647.9", INT32_MAX, false},
        {"-2147483648", INT32_MIN, false},
        {"2147483648", INT32_MAX, true},
        {"-2147483649", INT32_MIN, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(dec(c.text).toInt(), c.value) << c.text;
        EXPECT_EQ(log.lines.size(), c.reported ? 1u : 0u) << c.text;
    }
}
