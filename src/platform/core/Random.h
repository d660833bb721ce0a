// The engine's one random generator; seeded from the command line for reproducible runs.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // [min, max): the upper bound is excluded; returns min when the range is empty.
    int range(int min, int max);
    // [min, max]: both ends included.
    float range(float min, float max);
    // [0, 1]
    float value() { return range(0.0f, 1.0f); }
    uint64_t next() { return gen_(); }

private:
    std::mt19937_64 gen_;
};

} // namespace engine
