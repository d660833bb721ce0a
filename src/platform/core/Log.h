// The developer log: plain text lines, an on/off switch, and a sink that tests can capture.
#pragma once

#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void setEnabled(bool on);
    static bool enabled();
    // Replaces the sink (default: standard error); returns the previous one.
    static Sink setSink(Sink sink);
    static void write(std::string_view line);
    // Errors about bad input (a damaged file) are shown even when the developer log is off.
    static void error(std::string_view line);

    template <class... Args> static void info(fmt::format_string<Args...> f, Args&&... args) {
        if (enabled()) write(fmt::format(f, std::forward<Args>(args)...));
    }
};

} // namespace engine
