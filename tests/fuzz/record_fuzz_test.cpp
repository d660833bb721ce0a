// Mutated saved records through the record reader: never a crash or a hang; what it accepts
// writes back and reads again to the same record; every problem one line.
#include "fuzz/Mutator.h"
#include "persistence/GameDataJson.h"
#include "support/Scratch.h"

#include <chrono>
#include <gtest/gtest.h>

TEST(RecordFuzz, MutatedRecordsAreReadWholeOrRefused) {
    // The seeds differ in spacing, key order, unknown keys and number forms, so the mutants start
    // from varied but similar records.
    const std::vector<std::string> seeds = {
        R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":80}})",
        R"({"player":{"TurnSpeed":2.25,"Speed":5,"Money":92.50}})",
        R"({ "other": [1, {"a": null}], "player": { "Money": 0.0000001, "Speed": -4, "TurnSpeed": 1e0 } })",
        R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":79228162514264337593543950335}})",
    };
    double slowest = 0;
    std::string crash = scratchPath("record-fuzz.json").string();
    FuzzCount count = fuzz(seeds, 7, 3, crash, [&](const std::string& text) {
        std::string error;
        auto started = std::chrono::steady_clock::now();
        std::optional<GameData> data = GameDataJson::Read(text, error);
        // Only the first read of each input is timed; writing and reading back are left out.
        slowest = std::max(
            slowest,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        // A refusal must explain itself in a single line.
        if (!data) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            return false;
        }
        // The round trip compares two written forms and not the input, whose spacing and extra
        // keys need not survive. Reading the written text and writing it again must reproduce it
        // exactly.
        std::string written = GameDataJson::Write(*data);
        std::optional<GameData> again = GameDataJson::Read(written, error);
        EXPECT_TRUE(again) << written << ": " << error;
        // The condition avoids dereferencing an empty result when the second read has failed.
        EXPECT_EQ(again ? GameDataJson::Write(*again) : "", written) << text;
        return true;
    });
    EXPECT_LT(slowest, 1.0) << "seconds for one record";
    EXPECT_GT(count.tried, count.accepted);
    // Without an accepted record the round trip above would never have been exercised.
    EXPECT_GT(count.accepted, 0u);
    RecordProperty("tried", std::to_string(count.tried));
    RecordProperty("accepted", std::to_string(count.accepted));
    std::printf("record fuzz: %zu records tried, %zu accepted, slowest %.4f s\n", count.tried,
                count.accepted, slowest);
}
