#include "content/LevelFile.h"

#include <gtest/gtest.h>

namespace {

const char* kGood = R"({
  "name": "Meadow",
  "track": { "width": 6, "points": [[0,0,0], [0,0,60], [0,0,120]] },
  "ball": { "speed": 360, "offsetSpeed": 10, "reverseRotateSpeed": 2,
            "normAdsorbedFoodNum": 100, "adsorbedGoNum": 8 }
})";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace

TEST(LevelFile, ReadsAGoodLevel) {
    std::vector<std::string> errors;
    auto level = parseLevel(kGood, "meadow.json", errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(level->name, "Meadow");
    EXPECT_EQ(level->trackPoints.size(), 3u);
    EXPECT_EQ(level->ball.normAdsorbedFoodNum, 100);
}

TEST(LevelFile, EveryProblemNamesFileAndField) {
    struct Case {
        std::string from, to, error;
    } cases[] = {
        {"\"normAdsorbedFoodNum\": 100", "\"normAdsorbedFoodNum\": 0",
         "meadow.json: ball.normAdsorbedFoodNum: 0 is outside 1"},
        {"\"normAdsorbedFoodNum\": 100", "\"normAdsorbedFoodNum\": 2.5",
         "ball.normAdsorbedFoodNum: expected a whole number"},
        {"\"adsorbedGoNum\": 8", "\"adsorbedGoNum\": 9", "ball.adsorbedGoNum: 9 is outside"},
        {"\"speed\": 360,", "", "ball.speed: missing"},
        {"\"offsetSpeed\": 10", "\"offsetSpeed\": \"fast\"", "ball.offsetSpeed: expected a number"},
        {"[0,0,60]", "[0,0]", "track.points[1]: expected [x, y, z]"},
        {"[[0,0,0], [0,0,60], [0,0,120]]", "[[0,0,0]]", "track.points: needs at least 2"},
        {"\"name\": \"Meadow\",", "", "name: missing"},
        {"{\n  \"name\"", "[\n  \"name\"", "not a JSON object"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(parseLevel(replaced(kGood, c.from, c.to), "meadow.json", errors)) << c.to;
        ASSERT_FALSE(errors.empty()) << c.to;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}
