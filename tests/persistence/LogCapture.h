// Collects the log lines written while it lives, and puts the previous sink and switch back.
#pragma once

#include "platform/core/Log.h"

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture()
        : previous_(engine::Log::setSink([this](std::string_view l) { lines.emplace_back(l); })) {}
    ~LogCapture() {
        engine::Log::setSink(std::move(previous_));
        engine::Log::setEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    engine::Log::Sink previous_;
};
