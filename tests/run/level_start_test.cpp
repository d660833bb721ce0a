// Items that touch the ball where the track starts: the ball meets them in the first frames of
// the level, while their components are still waiting for their first frame.
#include "ball/PlayerController.h"
#include "content/LevelFile.h"
#include "core/LevelMessage.h"
#include "support/GameFixture.h"
#include "track/Door.h"
#include "track/Obstacle.h"

namespace {

struct StartItem {
    const char* name;
    const char* json; // one item of a level file
    bool (*took)();
};

const StartItem startItems[] = {
    {"gate",
     R"({ "type": "gate", "id": "a", "door": "AddCapacityDoor", "value": 50, "d": 0.3, "x": 0 })",
     [] { return PlayerController::Instance()->canAdsorbedFoodNum > 100; }},
    {"pool",
     R"({ "type": "pool", "cream": "SickCream", "d": 0.3, "x": 0, "length": 4, "width": 5 })",
     [] { return PlayerController::Instance()->isSickCream; }},
    {"obstacle", R"({ "type": "obstacle", "direction": "Right", "d": 0.3, "x": 0, "subNum": 5 })",
     [] { return Obstacle::IsObstacled; }},
};

void PrintTo(const StartItem& item, std::ostream* out) {
    *out << item.name;
}

class LevelStart : public GameFixture, public ::testing::WithParamInterface<StartItem> {};

} // namespace

TEST_P(LevelStart, ItemAtTheStartOfTheTrackWorksOnTheFirstTouch) {
    const std::string file = std::string(R"({ "name": "Start",
        "track": { "width": 6, "points": [[0, 0, 0], [0, 0, 15], [0, 0, 30]] },
        "ball": { "speed": 360, "offsetSpeed": 10, "reverseRotateSpeed": 2,
                  "normAdsorbedFoodNum": 100, "adsorbedGoNum": 8 },
        "items": [ )") + GetParam().json +
                             " ] }";
    std::vector<std::string> errors;
    auto level = parseLevel(file, "start.json", errors);
    ASSERT_TRUE(level) << errors.front();
    Obstacle::IsObstacled = false;
    start({*level});
    ASSERT_NE(PlayerController::Instance(), nullptr);
    EXPECT_TRUE(runUntil(GetParam().took, 120));
}

INSTANTIATE_TEST_SUITE_P(Items, LevelStart, ::testing::ValuesIn(startItems),
                         [](const auto& info) { return std::string(info.param.name); });

// The level's first drawn frame comes before its components' first frames: it already shows
// the gates' numbers, and none of the girl's moods (the rainbow stands behind her only once she
// is happy).
TEST_F(GameFixture, TheFirstDrawnFrameOfALevelIsAlreadyRight) {
    const std::string file = R"({ "name": "Start",
        "track": { "width": 6, "points": [[0, 0, 0], [0, 0, 15], [0, 0, 30]] },
        "ball": { "speed": 360, "offsetSpeed": 10, "reverseRotateSpeed": 2,
                  "normAdsorbedFoodNum": 100, "adsorbedGoNum": 8 },
        "items": [
          { "type": "gate", "id": "a", "partner": "b", "door": "AddCapacityDoor", "value": 50,
            "d": 12, "x": -1.5 },
          { "type": "gate", "id": "b", "partner": "a", "door": "SubAttractDoor", "value": 2,
            "d": 12, "x": 1.5 } ] })";
    std::vector<std::string> errors;
    auto level = parseLevel(file, "start.json", errors);
    ASSERT_TRUE(level) << errors.front();
    start({*level}); // builds the scene and draws nothing but the first frame
    std::vector<Door*> doors;
    world.scene().visitAll(false, [&](const engine::Object& o) {
        for (Door* d : o.getAll<Door>())
            doors.push_back(d);
        return true;
    });
    ASSERT_EQ(doors.size(), 2u);
    for (Door* door : doors) {
        ASSERT_TRUE(door->pasteNumText);
        EXPECT_FALSE(door->pasteNumText->text.empty()) << door->object().name();
    }
    LevelMessage& message = *LevelMessage::Instance();
    EXPECT_FALSE(message.rainBowEffects->activeInHierarchy());
    EXPECT_FALSE(message.cryEffects->activeInHierarchy());
    EXPECT_FALSE(message.sickEffect->object().activeInHierarchy());
    EXPECT_FALSE(message.textPro->object().activeInHierarchy());
}
