// The developer log's formatted lines: values of every kind the game logs come out as fmt
// writes them, and nothing is written while the log is off (errors excepted).
#include "persistence/LogCapture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

TEST(Log, InfoFormatsEveryKindOfValue) {
    LogCapture log;
    std::string key = "Level";
    engine::Log::info("plain");
    engine::Log::info("{}{} at {:.2f}, {} of {}", key, 7, 1.5f, int64_t{-3}, uint64_t{1} << 63);
    engine::Log::info("{:>5}|{}|{}", std::string_view("ab"), 'c', true);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"plain", "Level7 at 1.50, -3 of 9223372036854775808",
                                        "   ab|c|true"}));
}

TEST(Log, OffWritesOnlyErrors) {
    LogCapture log;
    engine::Log::setEnabled(false);
    engine::Log::info("hidden {}", 1);
    engine::Log::error("shown");
    EXPECT_EQ(log.lines, std::vector<std::string>{"shown"});
}
