// The float trigonometry is the same everywhere: each function gives its double version
// rounded. The angles are ones where a C library's own float functions round otherwise.
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Through a volatile, so the compiler cannot fold the call at build time.
float opaque(float x) {
    volatile float v = x;
    return v;
}

} // namespace

TEST(FloatTrig, EachFunctionIsItsDoubleVersionRounded) {
    struct Case {
        const char* name;
        float x;
        float (*single)(float);
        double (*twice)(double);
    } cases[] = {
        {"sin", 0x1.14f616p-3f, [](float x) { return std::sin(x); },
         [](double x) { return std::sin(x); }},
        {"sin", 0x1.ce99a6p-3f, [](float x) { return std::sin(x); },
         [](double x) { return std::sin(x); }},
        {"cos", 0x1.d615ecp-2f, [](float x) { return std::cos(x); },
         [](double x) { return std::cos(x); }},
        {"cos", 0x1.a26fa4p-1f, [](float x) { return std::cos(x); },
         [](double x) { return std::cos(x); }},
        {"acos", 0x1.14490ep-10f, [](float x) { return std::acos(x); },
         [](double x) { return std::acos(x); }},
        {"atan2", 0x1.7f4128p-9f, [](float y) { return std::atan2(y, 1.3f); },
         [](double y) { return std::atan2(y, double(1.3f)); }},
        {"atan2", 0x1.4f5904p-8f, [](float y) { return std::atan2(y, 1.3f); },
         [](double y) { return std::atan2(y, double(1.3f)); }},
    };
    for (const Case& c : cases) {
        float x = opaque(c.x);
        EXPECT_EQ(c.single(x), static_cast<float>(c.twice(x))) << c.name << " " << c.x;
    }
}

// A sine and a cosine of one angle, which the compiler may compute together.
TEST(FloatTrig, SineAndCosineTogether) {
    float x = opaque(0x1.14f616p-3f), y = opaque(0x1.d615ecp-2f);
    float s = std::sin(x), c = std::cos(x), s2 = std::sin(y), c2 = std::cos(y);
    EXPECT_EQ(s, static_cast<float>(std::sin(double(x))));
    EXPECT_EQ(c, static_cast<float>(std::cos(double(x))));
    EXPECT_EQ(s2, static_cast<float>(std::sin(double(y))));
    EXPECT_EQ(c2, static_cast<float>(std::cos(double(y))));
}
