// Seeded mutation of text inputs for the fuzz tests: bytes flipped, inserted, cut and repeated;
// numbers swapped for edge values; strings swapped for names the readers know; list entries
// repeated. One seed gives one sequence of cases, so a failure can be replayed.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

class Mutator {
public:
    explicit Mutator(uint32_t seed) : gen_(seed) {}
    // One to four mutations of `text`.
    std::string mutate(std::string text);

private:
    size_t below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(gen_) : 0; }
    void once(std::string& text);

    std::mt19937 gen_;
};

struct FuzzCount {
    size_t tried = 0;
    size_t accepted = 0; // inputs the reader took as sound
};

// Runs `check` (true when the reader accepted the input) on mutants of the seeds until the time
// budget is spent: SCOOPTOSS_FUZZ_SECONDS, else `seconds`. Under a sanitizer, the input that
// brings the process down is written to `crashFile` first.
FuzzCount fuzz(const std::vector<std::string>& seeds, uint32_t seed, double seconds,
               const std::string& crashFile, const std::function<bool(const std::string&)>& check);
