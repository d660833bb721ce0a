#include "app/CliChecks.h"

#include <charconv>
#include <fmt/format.h>

CLI::Validator wholeNumber(int64_t min) {
    return CLI::Validator(
        [min](std::string& text) -> std::string {
            int64_t value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && value >= min) return "";
            return fmt::format("expected a whole number of at least {}, got \"{}\"", min, text);
        },
        fmt::format("N >= {}", min));
}
