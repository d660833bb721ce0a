/*
 * Produces damaged variants of text inputs and feeds them to a check until the time is spent. Each
 * mutant starts from a fresh copy of a seed and takes a few random edits, some blind to the syntax
 * and some aimed at numbers, strings or bracketed values. The random draws come from one generator
 * in a fixed order, so adding, removing or reordering a draw changes the cases a given seed
 * replays.
 */
#include "fuzz/Mutator.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

const std::array<const char*, 15> kTokens = {"{", "}", "[", "]", ",",    ":",    "\"",   "\\",
                                             "-", "e", ".", "0", "null", "true", "\"\":"};
// Among these are 1e400, too large for a double, and whole numbers just past the 32-bit and 64-bit
// ranges.
const std::array<const char*, 16> kNumbers = {
    "0",     "-1",         "1e30",        "3.4e38",     "-3.4e38",
    "1e400", "2147483647", "-2147483648", "4294967296", "1e-45",
    "1e6",   "0.5",        "-0",          "60",         "9223372036854775808",
    "100000"};
const std::array<const char*, 12> kStrings = {
    "food",      "foodGrid", "gate",     "pool",  "obstacle", "thorn", "AddCapacityDoor",
    "SickCream", "Left",     "BigThorn", "candy", "player"};

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The end of the bracketed value starting at `open`, or npos (strings are not tracked: a
// mutant's brackets need not balance).
size_t matching(const std::string& text, size_t open) {
    // The character at `open` must be a brace or a square bracket; only that kind is counted, so
    // in "[{]" the list ends at index 2.
    char o = text[open], c = o == '{' ? '}' : ']';
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == o) ++depth;
        if (text[i] == c && --depth == 0) return i;
    }
    return std::string::npos;
}

// A global because the death callback takes no arguments.
std::string current; // the input under test, for the death callback

} // namespace

void Mutator::once(std::string& text) {
    // May equal the length, which is still a valid position for insert and erase and means the end
    // of the text.
    size_t at = below(text.size() + 1);
    switch (below(7)) {
    case 0:
        if (!text.empty()) text[below(text.size())] = static_cast<char>(below(256));
        break;
    case 1:
        text.insert(at, kTokens[below(kTokens.size())]);
        break;
    case 2:
        text.erase(at, 1 + below(16));
        break;
    case 3: {
        size_t from = below(text.size() + 1);
        text.insert(at, text.substr(from, 1 + below(64)));
        break;
    }
    case 4: { // a number becomes an edge value
        // The position can fall inside a number, and then only its tail is replaced: position 1 in
        // "123" keeps the 1. With no number ahead, the edge value is appended.
        size_t start = at;
        while (start < text.size() && !isNumberChar(text[start]))
            ++start;
        size_t end = start;
        while (end < text.size() && isNumberChar(text[end]))
            ++end;
        text.replace(start, end - start, kNumbers[below(kNumbers.size())]);
        break;
    }
    case 5: { // a string becomes a known name or a long text
        // The first quote found may be a closing one, in which case the text between two strings
        // is replaced.
        size_t open = text.find('"', at);
        size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close == std::string::npos) break;
        // One time in eight the string becomes 5000 characters long.
        std::string with = below(8) ? kStrings[below(kStrings.size())] : std::string(5000, 'x');
        text.replace(open + 1, close - open - 1, with);
        break;
    }
    case 6: { // an object or list is repeated beside itself, as a grown list would be
        size_t open = text.find_first_of("{[", at);
        size_t close = open == std::string::npos ? open : matching(text, open);
        if (close == std::string::npos) break;
        // The leading comma keeps a list valid as it grows: [{}] can become [{},{}].
        std::string piece = "," + text.substr(open, close - open + 1);
        std::string grown;
        for (size_t n = 1 + below(50); n > 0; --n)
            grown += piece;
        text.insert(close + 1, grown);
        break;
    }
    }
}

std::string Mutator::mutate(std::string text) {
    for (size_t n = 1 + below(4); n > 0; --n)
        once(text);
    return text;
}

FuzzCount fuzz(const std::vector<std::string>& seeds, uint32_t seed, double seconds,
               const std::string& crashFile, const std::function<bool(const std::string&)>& check) {
    // The variable overrides the caller's budget. Text that atof cannot read counts as 0, and then
    // no input is tried.
    if (const char* s = std::getenv("SCOOPTOSS_FUZZ_SECONDS")) seconds = std::atof(s);
#if defined(__SANITIZE_ADDRESS__)
    // Static, because a lambda passed as a plain function pointer cannot capture the path.
    static std::string deathFile;
    deathFile = crashFile;
    __sanitizer_set_death_callback([] {
        std::ofstream(deathFile, std::ios::binary) << current;
        std::fprintf(stderr, "fuzz: the input that failed is in %s\n", deathFile.c_str());
    });
#else
    (void)crashFile;
#endif
    Mutator mutator(seed);
    FuzzCount count;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (size_t i = 0; std::chrono::steady_clock::now() < end; ++i) {
        // The seeds run unchanged first, then mutants of them in turn: with four seeds, i = 4
        // mutates the first one. The list must not be empty, since its size is the divisor. The
        // input is stored before the check runs, so the callback finds the one at fault.
        current = i < seeds.size() ? seeds[i] : mutator.mutate(seeds[i % seeds.size()]);
        ++count.tried;
        if (check(current)) ++count.accepted;
    }
#if defined(__SANITIZE_ADDRESS__)
    // A later crash in the same process must not be blamed on the last input.
    __sanitizer_set_death_callback(nullptr);
#endif
    return count;
}
