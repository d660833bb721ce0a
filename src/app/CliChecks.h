// Checks of command-line values whose failures read as a player would say them (CLI11's own
// range checks print the limits of a double).
#pragma once

#include "app/ErrorText.h"
#include "app/GameApp.h"

#include <cstdint>
#include <string>
#include <string_view>

// CLI11 is slow to compile: only the sources that build the command line include it.
namespace CLI {
class Validator;
}

// A whole number of at least `min` that fits in 64 bits.
CLI::Validator wholeNumber(int64_t min);
// A whole number from 0 to the largest 64-bit one (a seed).
CLI::Validator unsignedNumber();
// A name that is not empty (what it names is checked where it is opened).
CLI::Validator nonEmpty();
// A file name that is not empty and not a folder (a file the game reads or writes).
CLI::Validator fileName();
// A file that exists (a file the game only reads).
CLI::Validator existingFile();
// A screen size in pixels, "WIDTHxHEIGHT", each side from kMinSide to kMaxSide.
inline constexpr int kMinSide = 64, kMaxSide = 8192;
CLI::Validator screenSize();
// The sides of a text that passed screenSize(); false for any other text.
bool parseScreenSize(std::string_view text, int& width, int& height);

// Whether two names reach one file (links, other spellings); false when either cannot be
// resolved.
bool sameFile(const std::string& a, const std::string& b);

// What the game would overwrite that it also reads, as one line; "" when nothing. A recording or
// screenshot written over the script being replayed, the store or each other destroys it.
std::string clashingFiles(const GameOptions& options);
