// The screenshot's zlib stream read back by a full inflater, byte for byte.
#include "platform/render/Deflate.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

// stb's inflater compiled here for this file alone: the web's test build leaves out the render
// tests that compile the shared one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

std::vector<uint8_t> inflated(const std::vector<uint8_t>& z) {
    int size = 0;
    char* out = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(z.data()),
                                        static_cast<int>(z.size()), &size);
    if (!out) return {0xde, 0xad}; // differs from every case
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

std::vector<uint8_t> noise(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v)
        b = static_cast<uint8_t>(random());
    return v;
}

} // namespace

TEST(Deflate, EveryKindOfInputInflatesBackExactly) {
    std::vector<uint8_t> far = noise(40000, 2); // repeats beyond the 32 KB window
    far.insert(far.end(), far.begin(), far.end());
    std::vector<uint8_t> rows; // a frame's shape: flat runs, gradients, a repeated row
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 2160; ++x)
            rows.push_back(static_cast<uint8_t>(x < 1000 ? 40 : (x + y / 7) & 0xff));
    std::vector<uint8_t> lengths; // matches of every length from 3 to past 258
    for (int n = 1; n < 300; ++n) {
        lengths.insert(lengths.end(), static_cast<size_t>(n), static_cast<uint8_t>(n));
        lengths.push_back(0);
    }
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"one byte", {7}},
        {"two bytes", {7, 7}},
        {"one value", std::vector<uint8_t>(5000, 0xab)},
        {"noise", noise(100000, 1)},
        {"beyond the window", far},
        {"rows", rows},
        {"every length", lengths},
    };
    for (const auto& [name, data] : cases) {
        std::vector<uint8_t> z = engine::deflateFast(data.data(), data.size());
        EXPECT_EQ(inflated(z), data) << name;
    }
    // The stream ends on the Adler-32 of the data, which the inflater above does not check.
    std::string word = "Wikipedia";
    std::vector<uint8_t> z =
        engine::deflateFast(reinterpret_cast<const uint8_t*>(word.data()), word.size());
    ASSERT_GE(z.size(), 6u);
    EXPECT_EQ(std::vector<uint8_t>(z.end() - 4, z.end()),
              (std::vector<uint8_t>{0x11, 0xe6, 0x03, 0x98}));
    std::vector<uint8_t> flat(1 << 20, 0);
    EXPECT_LT(engine::deflateFast(flat.data(), flat.size()).size(), flat.size() / 50)
        << "long runs are matched";
}
