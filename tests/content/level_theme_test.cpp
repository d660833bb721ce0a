// A level's look comes from its file's "theme": a bad one is reported and the default look
// used, and the sky follows the level in play from one level to the next.
#include "content/LevelFile.h"
#include "content/LevelTheme.h"
#include "run/LevelManager.h"
#include "support/GameFixture.h"

namespace {

// themeField is pasted in before track as it stands, so it must bring its own trailing comma or be
// empty.
std::string levelWith(const std::string& themeField) {
    return R"({ "name": "T", )" + themeField + R"(
      "track": { "width": 6, "points": [[0,0,0], [0,0,40]] },
      "ball": { "speed": 360, "offsetSpeed": 10, "reverseRotateSpeed": 2,
                "normAdsorbedFoodNum": 100, "adsorbedGoNum": 8 } })";
}

class LevelSkyInPlay : public GameFixture {};

} // namespace

TEST(LevelTheme, ReadFromTheFileOrReportedAndDefaulted) {
    // A missing theme is no fault and gives meadow silently. An unknown name, an empty one or a
    // value of the wrong type also gives meadow, but with one error, and the level itself is still
    // returned.
    struct Case {
        std::string field, theme, error;
    } cases[] = {
        {"", "meadow", ""},
        {R"("theme": "frost",)", "frost", ""},
        {R"("theme": "berry",)", "berry", ""},
        {R"("theme": "lava",)", "meadow", "t.json: theme: unknown \"lava\""},
        {R"("theme": 3,)", "meadow", "t.json: theme: expected"},
        {R"("theme": "",)", "meadow", "t.json: theme: unknown \"\""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        auto level = parseLevel(levelWith(c.field), "t.json", errors);
        ASSERT_TRUE(level) << c.field;
        EXPECT_EQ(level->theme, c.theme) << c.field;
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << c.field << ": " << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.field;
            // rfind with position 0 can match at the start alone, so this is a prefix test: the
            // wording after "theme: expected" stays open.
            EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        }
    }
}

TEST(LevelTheme, EveryThemeHasItsOwnLook) {
    const auto& themes = levelThemes();
    ASSERT_GE(themes.size(), 4u);
    // Compares each pair once: four themes give 6 pairs. The size check above keeps a short or
    // empty list from passing with nothing compared.
    for (size_t i = 0; i < themes.size(); ++i)
        for (size_t j = i + 1; j < themes.size(); ++j) {
            EXPECT_NE(themes[i].ground, themes[j].ground) << themes[i].name << themes[j].name;
            EXPECT_NE(themes[i].skyTop, themes[j].skyTop) << themes[i].name << themes[j].name;
            EXPECT_NE(themes[i].props, themes[j].props) << themes[i].name << themes[j].name;
        }
}

TEST_F(LevelSkyInPlay, TheSkyFollowsTheLevelInPlay) {
    LevelData first = testLevel(), second = testLevel();
    first.theme = "sunset";
    second.theme = "frost";
    start({first, second});
    const engine::Environment* sky = world.scene().service<engine::Environment>();
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->gradientTop, findTheme("sunset")->skyTop);
    LevelManager::Instance()->NextLevel();
    frames(2);
    // Looked up again after the change of level, so the check holds whether the game alters the
    // same Environment or puts another in its place.
    sky = world.scene().service<engine::Environment>();
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->gradientTop, findTheme("frost")->skyTop);
    EXPECT_EQ(sky->fogColour, findTheme("frost")->fog);
}
