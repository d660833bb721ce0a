// The developer log: plain text lines, an on/off switch, and a sink that tests can capture.
// Only fmt's core is seen here: the line is formatted in Log.cpp, so a header that logs does
// not bring fmt's whole formatting machinery into every source that includes it.
#pragma once

#include <fmt/core.h>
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

    // The format is checked where it is written; the arguments are formatted only when on.
    template <class... Args> static void info(fmt::format_string<Args...> f, Args&&... args) {
        if (enabled()) writeFormatted(f, fmt::make_format_args(args...));
    }

private:
    static void writeFormatted(fmt::string_view format, fmt::format_args args);
};

} // namespace engine
