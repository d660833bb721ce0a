#include "persistence/StoredNumber.h"

#include "persistence/PlayerPrefs.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <optional>

namespace {

// Enough of a text to recognise it in a one-line message, never the whole of a huge one.
std::string shortText(const std::string& text) {
    constexpr size_t kShown = 40;
    std::string out = text.size() <= kShown ? text : text.substr(0, kShown) + "...";
    std::replace_if(
        out.begin(), out.end(), [](unsigned char c) { return c < 0x20; }, '?');
    return out;
}

// What from_chars reads (the web build's libc++ has no floating-point from_chars): no leading
// space or '+', no hexadecimal, the whole text.
std::optional<double> parseNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
        text.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    char* stop = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &stop);
    if (errno == ERANGE || stop != text.c_str() + text.size()) return std::nullopt;
    return value;
}

struct Stored {
    std::optional<double> number; // nullopt: not readable as a number
    std::string shown;            // how the message quotes the stored value
    bool text = false;
};

Stored describe(const engine::PrefsValue& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) return {*i, std::to_string(*i)};
    if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) return {std::nullopt, "NaN"};
        return {*f, fmt::format("{}", *f)};
    }
    const std::string& s = std::get<std::string>(value);
    return {parseNumber(s), fmt::format("the text \"{}\"", shortText(s)), true};
}

// Reads the key within [min, max]; `whole` rounds to a whole number.
template <class T> T readChecked(const char* key, T fallback, T min, T max, bool whole) {
    const engine::PrefsValue* value = PlayerPrefs::Find(key);
    if (!value) return fallback;
    Stored stored = describe(*value);
    if (!stored.number || std::isnan(*stored.number)) {
        // Moved, not copied: the next read finds the key absent instead of another copy to keep.
        std::string aside = PlayerPrefs::SetAside(key, *value);
        PlayerPrefs::DeleteKey(key);
        PlayerPrefs::ReportOnce(key, fmt::format("prefs: \"{}\" holds {}, not a number; moved it "
                                                 "to \"{}\" and using {}",
                                                 key, stored.shown, aside, fallback));
        return fallback;
    }
    double read = whole ? std::round(*stored.number) : *stored.number;
    double used = std::clamp(read, double(min), double(max));
    T result = static_cast<T>(used);
    std::string problem = used != read             ? fmt::format("outside {} .. {}", min, max)
                          : read != *stored.number ? std::string("not a whole number")
                                                   : std::string();
    if (!problem.empty())
        PlayerPrefs::ReportOnce(key, fmt::format("prefs: \"{}\" holds {}, {}; using {}", key,
                                                 stored.shown, problem, result));
    else if (stored.text)
        PlayerPrefs::ReportOnce(key, fmt::format("prefs: \"{}\" holds {} instead of a number; "
                                                 "read it as {}",
                                                 key, stored.shown, result));
    return result;
}

} // namespace

int readStored(const StoredInt& key, int fallback) {
    return readChecked<int>(key.key, fallback, key.min, key.max, true);
}

float readStored(const StoredFloat& key, float fallback) {
    return readChecked<float>(key.key, fallback, key.min, key.max, false);
}

int saturatingAdd(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int saturatingMul(int a, int b) {
    int out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) == (b < 0) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int saturatingInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is the first float past INT_MAX; every float below it converts exactly.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
