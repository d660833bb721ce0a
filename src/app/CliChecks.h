// Checks of command-line values whose failures read as a player would say them (CLI11's own
// range checks print the limits of a double).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>

// A whole number of at least `min` that fits in 64 bits.
CLI::Validator wholeNumber(int64_t min);
