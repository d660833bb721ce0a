/*
 * Every line ends in one replaceable sink; it and the switch are function-local statics, built on
 * first use, so other files' static initialisers can log.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

bool& enabledFlag() {
    static bool on = true;
    return on;
}

Log::Sink& sink() {
    static Log::Sink s = [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    };
    return s;
}

} // namespace

void Log::setEnabled(bool on) {
    enabledFlag() = on;
}
bool Log::enabled() {
    return enabledFlag();
}

Log::Sink Log::setSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void Log::write(std::string_view line) {
    // An empty sink drops the line, since calling an empty std::function throws.
    if (enabledFlag() && sink()) sink()(line);
}

void Log::error(std::string_view line) {
    if (sink()) sink()(line);
}

void Log::writeFormatted(fmt::string_view format, fmt::format_args args) {
    // The arguments are only referenced, so they are formatted before this returns.
    write(fmt::vformat(format, args));
}

} // namespace engine
